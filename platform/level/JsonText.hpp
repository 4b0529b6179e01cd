#pragma once
// JSON as level data is written: comments allowed, and every value remembers the line it
// starts on so faults can point at it. Input is outside data: sizes, depth and numbers are
// bounded here before anything else sees them.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

/// A parsed document and the line of each of its values.
class JsonText {
  public:
    /// Deepest nesting of arrays and objects accepted; deeper input is refused rather than
    /// risking the stack (an object hierarchy of 64 levels needs about 130).
    static constexpr int kMaxDepth = 256;
    /// Largest file accepted, in bytes: a whole level is well under a megabyte.
    static constexpr std::size_t kMaxBytes = 32u * 1024u * 1024u;

    /// Parses `text`. On failure returns false and sets `error` ("what is wrong (expected ...)")
    /// and `errorLine`. Duplicate keys, numbers beyond a double (1e999) and control characters
    /// in strings are refused. `//` and `/* */` comments are skipped.
    bool parse(std::string_view text, std::string& error, int& errorLine);

    [[nodiscard]] const nlohmann::json& root() const { return root_; }
    /// 1-based line on which `value` starts; `value` must live inside root(). Unknown values
    /// (copies, temporaries) give 0.
    [[nodiscard]] int lineOf(const nlohmann::json& value) const;

  private:
    nlohmann::json root_;
    std::unordered_map<const nlohmann::json*, int> lines_;
};
