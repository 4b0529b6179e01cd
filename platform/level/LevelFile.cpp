/*
 * Loads a level file in two steps, text first and then JSON, and gives back either a complete
 * read-only LevelFile or null with a fault added. Text from memory enters at the second step, so
 * both routes report syntax errors alike.
 */
#include "platform/level/LevelFile.hpp"

#include <fstream>
#include <sstream>

bool readTextFile(const std::filesystem::path& path, const std::string& displayName,
                  std::string& out, FaultList& faults) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        faults.push_back(
            faultText(displayName, 1, "", "the file does not exist (expected a readable file)"));
        return false;
    }
    // The size is checked before any content is read, so an oversized file is never pulled into
    // memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > JsonText::kMaxBytes) {
        faults.push_back(faultText(displayName, 1, "",
                                   "the file is too large (expected at most " +
                                       std::to_string(JsonText::kMaxBytes) + " bytes)"));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream neither good nor at its end. `out` is untouched on this and
    // every earlier failure.
    if (!in.good() && !in.eof()) {
        faults.push_back(
            faultText(displayName, 1, "", "the file cannot be read (expected a readable file)"));
        return false;
    }
    out = std::move(text).str();
    return true;
}

std::shared_ptr<const LevelFile> LevelFile::read(const std::filesystem::path& path,
                                                 std::string displayName, FaultList& faults) {
    std::string text;
    if (!readTextFile(path, displayName, text, faults)) return nullptr;
    return parse(text, std::move(displayName), faults);
}

std::shared_ptr<const LevelFile> LevelFile::parse(std::string_view text, std::string displayName,
                                                  FaultList& faults) {
    auto file = std::make_shared<LevelFile>();
    // The name is moved first, so the fault below must use the member, not the emptied parameter.
    file->displayName_ = std::move(displayName);
    std::string error;
    int line = 1;
    if (!file->json_.parse(text, error, line)) {
        faults.push_back(faultText(file->displayName_, line, "syntax", error));
        return nullptr;
    }
    return file;
}
