#include "platform/NumberText.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {
// Only what std::from_chars's general format takes: strtod on its own would also take a '+',
// spaces, hex, "inf" and "nan".
bool plainDecimal(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!((first >= '0' && first <= '9') || first == '.')) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    return true;
}
}  // namespace

bool parseFloating(std::string_view text, double& value) {
    if (!plainDecimal(text)) return false;
#if defined(_LIBCPP_VERSION)
    // The browser build's libc++ has no floating-point from_chars; the C library parses the
    // same decimal forms (the game never changes the C locale, so the point is '.').
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return errno != ERANGE && end == copy.c_str() + copy.size();
#else
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
#endif
}
