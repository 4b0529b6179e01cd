/*
 * Parses JSON text, with comments allowed, into a tree and notes the line where each value starts,
 * so that later faults can point at it. A recursive-descent Parser walks the text once: parseValue
 * picks a branch by the next character, and objects and arrays call it again for their contents. A
 * broken rule throws SyntaxError through fail, and JsonText::parse turns that into a message and a
 * line. The lines sit in a map keyed by the address of a value, so an address may be recorded only
 * once the value will no longer move.
 */
#include "platform/level/JsonText.hpp"

#include "platform/NumberText.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
using nlohmann::json;

// Carries a fault from any depth of the recursion straight to JsonText::parse, which catches this
// type and no other.
struct SyntaxError {
    std::string message;
    int line;
};

// One parser reads one text. pos_ is the next unread byte and line_ the line it is on. The text is
// held as a view and the line map by reference, so both must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, std::unordered_map<const json*, int>& lines)
        : text_(text), lines_(lines) {}

    json document() {
        // Editors may start a UTF-8 file with a byte-order mark; it is no part of the document.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        skipSpace();
        // Taken after leading space and comments, so it is the line where the value itself starts.
        // The address of the root is not final here, so the line is handed out through rootLine
        // instead of going into the map.
        const int line = line_;
        json value = parseValue(0);
        skipSpace();
        if (pos_ < text_.size()) fail("text after the end of the document", "nothing more");
        rootLine_ = line;
        return value;
    }
    [[nodiscard]] int rootLine() const { return rootLine_; }

  private:
    [[noreturn]] void fail(const std::string& what, const std::string& expected) const {
        throw SyntaxError{what + " (expected " + expected + ")", line_};
    }
    [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }
    // The NUL given at the end matches no JSON token, so callers can test peek without a bounds
    // check. atEnd tells the end from a real NUL byte.
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipSpace() {
        while (!atEnd()) {
            const char c = text_[pos_];
            // A // comment stops in front of its line break, so this branch counts that one too.
            // Strings refuse raw line breaks, which is why they need no counting of their own.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (!atEnd() && text_[pos_] != '\n') ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                skipBlockComment();
            } else {
                return;
            }
        }
    }

    void skipBlockComment() {
        const int startLine = line_;
        pos_ += 2;
        while (pos_ + 1 < text_.size() && !(text_[pos_] == '*' && text_[pos_ + 1] == '/')) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ + 1 >= text_.size()) {
            // The scan has reached the end of the file by now; the line where the comment opened
            // is the useful one to report.
            line_ = startLine;
            fail("a comment that never ends", "*/");
        }
        pos_ += 2;
    }

    void expect(char c, const char* expected) {
        skipSpace();
        if (peek() != c) fail(describeHere(), expected);
        ++pos_;
    }

    [[nodiscard]] std::string describeHere() const {
        if (atEnd()) return "the file ends";
        const char c = text_[pos_];
        // Bytes outside printable ASCII are given as numbers, so the message stays readable: byte
        // 0xE9 is reported as character code 233.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return "unexpected character code " + std::to_string(static_cast<unsigned char>(c));
        return std::string("unexpected '") + c + "'";
    }

    // depth is the number of containers around the value. document passes 0, so the outermost
    // container is level 1 and exactly kMaxDepth levels are accepted.
    json parseValue(int depth) {
        skipSpace();
        switch (peek()) {
            case '{':
                return parseObject(depth + 1);
            case '[':
                return parseArray(depth + 1);
            case '"':
                return json(parseString());
            case 't':
                return parseWord("true", json(true));
            case 'f':
                return parseWord("false", json(false));
            case 'n':
                return parseWord("null", json(nullptr));
            default:
                break;
        }
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return parseNumber();
        fail(describeHere(), "a value");
    }

    // What follows the word is left to the caller: "truex" yields true here, and the caller then
    // fails at the x.
    json parseWord(std::string_view word, json value) {
        if (text_.substr(pos_, word.size()) != word) fail(describeHere(), "a value");
        pos_ += word.size();
        return value;
    }

    // Each level of nesting adds calls to the stack, so this limit also bounds the recursion.
    void checkDepth(int depth) const {
        if (depth > JsonText::kMaxDepth)
            fail("nesting deeper than " + std::to_string(JsonText::kMaxDepth) + " levels",
                 "a flatter document");
    }

    json parseObject(int depth) {
        checkDepth(depth);
        ++pos_;
        json out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return out;
        }
        while (true) {
            skipSpace();
            // This also refuses a trailing comma: in {"a":1,} the loop comes back here and finds
            // '}' instead of a key.
            if (peek() != '"') fail(describeHere(), "a key in double quotes");
            const int keyLine = line_;
            std::string key = parseString();
            // emplace keeps an existing entry, so without this test the second value would be
            // dropped without a word.
            if (members.count(key) != 0) {
                line_ = keyLine;
                fail("the key \"" + key + "\" appears twice", "each key once");
            }
            expect(':', "':' after the key");
            skipSpace();
            // The value may start on a later line than its key, and it is the value's line that
            // gets recorded.
            const int valueLine = line_;
            json value = parseValue(depth);
            auto placed = members.emplace(std::move(key), std::move(value)).first;
            // Map nodes stay where they are, and moving an object hands over its whole map, so
            // this address holds while the enclosing containers are built and returned.
            lines_[&placed->second] = valueLine;
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return out;
            }
            fail(describeHere(), "',' or '}'");
        }
    }

    json parseArray(int depth) {
        checkDepth(depth);
        ++pos_;
        json out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        // Holds the line of items[i] at the same index, because push_back may reallocate and move
        // the items. Values nested inside an item keep their addresses through such a move, since
        // the item hands over its heap storage.
        std::vector<int> itemLines;
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return out;
        }
        while (true) {
            skipSpace();
            itemLines.push_back(line_);
            // A ']' straight after a comma fails inside parseValue, so [1,] is refused.
            items.push_back(parseValue(depth));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                break;
            }
            fail(describeHere(), "',' or ']'");
        }
        // Items stop moving only once the list is complete.
        for (std::size_t i = 0; i < items.size(); ++i) lines_[&items[i]] = itemLines[i];
        return out;
    }

    // Starts just past the 'u' and shifts in four bits for each digit: 00e9 gives 0xE9.
    unsigned parseHex4() {
        if (pos_ + 4 > text_.size()) fail("a cut-off \\u escape", "four hex digits");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                fail("a bad \\u escape", "four hex digits");
        }
        return value;
    }

    // The first byte tells the length and each further byte carries six bits. For 0xE9 the second
    // branch writes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    unsigned parseEscapedCodePoint() {
        const unsigned first = parseHex4();
        if (first >= 0xDC00 && first <= 0xDFFF)
            fail("a lone low surrogate in a \\u escape", "a valid character");
        if (first < 0xD800 || first > 0xDBFF) return first;
        if (text_.substr(pos_, 2) != "\\u")
            fail("a lone high surrogate in a \\u escape", "a surrogate pair");
        pos_ += 2;
        const unsigned second = parseHex4();
        if (second < 0xDC00 || second > 0xDFFF) fail("a broken surrogate pair", "a low surrogate");
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    /// Bytes of the well-formed UTF-8 character at pos_ (no overlong form, no surrogate, at
    /// most U+10FFFF), or 0.
    [[nodiscard]] std::size_t utf8Length() const {
        // Past the end a byte reads as 0, which lies outside the ranges tested below, so a
        // character cut off by the end of the text counts as malformed.
        const auto byte = [&](std::size_t i) {
            return pos_ + i < text_.size() ? static_cast<unsigned char>(text_[pos_ + i]) : 0u;
        };
        const unsigned lead = byte(0);
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF;  // the second byte's range
        // 0xC0 and 0xC1 could start only overlong forms, and leads above 0xF4 would pass U+10FFFF,
        // so none of them is accepted.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The second byte settles the borderline cases: after 0xE0 or 0xF0 a low one would be
            // overlong, after 0xED a high one would be a surrogate, and after 0xF4 a high one
            // would pass U+10FFFF.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return 0;
        }
        if (byte(1) < low || byte(1) > high) return 0;
        for (std::size_t i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
        return length;
    }

    void appendUtf8Sequence(std::string& out) {
        const std::size_t length = utf8Length();
        if (length == 0)
            fail("byte " + std::to_string(static_cast<unsigned char>(text_[pos_])) +
                     " is no UTF-8 character",
                 "text in UTF-8");
        out.append(text_.substr(pos_, length));
        pos_ += length;
    }

    // Starts on the opening quote and stops just past the closing one, for keys and values alike.
    // The result has its escapes resolved.
    std::string parseString() {
        ++pos_;
        std::string out;
        while (true) {
            if (atEnd()) fail("a string that never ends", "a closing '\"'");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) {
                --pos_;
                fail("a control character or line break inside a string", "\\n or another escape");
            }
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Back to the lead byte, because utf8Length measures from pos_ and the lead must
                // be copied too.
                --pos_;
                appendUtf8Sequence(out);
                continue;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) fail("a string that never ends", "a closing '\"'");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    const unsigned cp = parseEscapedCodePoint();
                    // A NUL cuts a text short wherever it reaches a C interface (names, paths).
                    if (cp == 0) fail("a \\u0000 (NUL) inside a string", "text without NUL");
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    fail(std::string("an unknown escape \\") + e,
                         "one of \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u");
            }
        }
    }

    json parseNumber() {
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        // A leading zero ends the whole part, so 012 yields 0 and the caller then fails at the 1.
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') ++pos_;
        } else {
            fail(describeHere(), "a digit");
        }
        // A fraction or exponent makes the value a double even when it is whole: 1.0 and 1e3 are
        // not stored as integers.
        bool integral = true;
        if (peek() == '.') {
            integral = false;
            ++pos_;
            if (!(peek() >= '0' && peek() <= '9')) fail(describeHere(), "a digit after '.'");
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!(peek() >= '0' && peek() <= '9')) fail(describeHere(), "a digit in the exponent");
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (integral) {
            std::int64_t value = 0;
            // An integer too large for 64 bits falls through to the double below:
            // 9223372036854775807 stays an integer, while one more becomes a double. Digits may be
            // lost there, but the number is still accepted.
            if (auto r = std::from_chars(first, last, value); r.ec == std::errc() && r.ptr == last)
                return json(value);
        }
        double value = 0.0;
        if (!parseFloating(std::string_view(first, static_cast<std::size_t>(last - first)),
                           value) ||
            !std::isfinite(value))
            fail("the number " + std::string(first, last) + " is out of range",
                 "a number a double can hold");
        return json(value);
    }

    std::string_view text_;
    std::unordered_map<const json*, int>& lines_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int rootLine_ = 1;
};
}  // namespace

// A failure leaves a null root and no lines, with error and errorLine set. Success does not touch
// those two.
bool JsonText::parse(std::string_view text, std::string& error, int& errorLine) {
    root_ = nlohmann::json();
    // The keys are addresses inside the old tree, so they must go when it does.
    lines_.clear();
    if (text.size() > kMaxBytes) {
        error = "the file is " + std::to_string(text.size()) + " bytes (expected at most " +
                std::to_string(kMaxBytes) + ")";
        errorLine = 1;
        return false;
    }
    try {
        Parser parser(text, lines_);
        root_ = parser.document();
        // The root's key is the address of the member itself, so it can be added only after the
        // assignment. The values below it keep their addresses when the tree moves in.
        lines_[&root_] = parser.rootLine();
        return true;
    } catch (const SyntaxError& e) {
        // The throw has already destroyed the half-built tree, so the lines recorded so far refer
        // to values that no longer exist.
        lines_.clear();
        root_ = nlohmann::json();
        error = e.message;
        errorLine = e.line;
        return false;
    }
}

// The search goes by address, not by content: pass a reference into this tree. A copy held
// elsewhere is not found and gives 0, which is no real line since counting starts at 1.
int JsonText::lineOf(const nlohmann::json& value) const {
    auto it = lines_.find(&value);
    return it == lines_.end() ? 0 : it->second;
}
