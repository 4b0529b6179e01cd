#pragma once
// Decimal numbers from text without the locale, for level data and replays.

#include <charconv>
#include <string_view>

/// Reads a decimal floating-point number that fills all of `text` ("-1.5", "2e3"; no leading
/// '+', spaces, hex or words). False when `text` is anything else or out of a double's range.
bool parseFloating(std::string_view text, double& value);
