#pragma once
// A scene or template file, parsed and kept for building: its text is read once, its objects
// can then be built any number of times (a template is instantiated many times).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/level/JsonText.hpp"
#include "platform/level/LevelFault.hpp"

class LevelFile {
  public:
    /// Reads and parses a file; null (with one fault appended) when it cannot be read or is
    /// not JSON. `displayName` is the name messages use (content-relative, "scenes/a.json").
    static std::shared_ptr<const LevelFile> read(const std::filesystem::path& path,
                                                 std::string displayName, FaultList& faults);
    /// As read, from text already in memory (tests, the fuzzer).
    static std::shared_ptr<const LevelFile> parse(std::string_view text, std::string displayName,
                                                  FaultList& faults);

    [[nodiscard]] const JsonText& json() const { return json_; }
    [[nodiscard]] const std::string& displayName() const { return displayName_; }

  private:
    JsonText json_;
    std::string displayName_;
};

/// Reads a whole file into `out`; false (with a fault) when it is missing, unreadable or larger
/// than JsonText::kMaxBytes.
bool readTextFile(const std::filesystem::path& path, const std::string& displayName,
                  std::string& out, FaultList& faults);
