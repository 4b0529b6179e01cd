#pragma once
// Every fault the level data can have is reported in one form, so editors and the check command
// can jump to it: "file:line: path.to.field: what is wrong (expected ...)".

#include <string>
#include <string_view>
#include <vector>

/// One formatted fault. `path` is empty for faults about a whole file.
inline std::string faultText(std::string_view file, int line, std::string_view path,
                             std::string_view message) {
    std::string out;
    out.reserve(file.size() + path.size() + message.size() + 16);
    out.append(file).append(":").append(std::to_string(line)).append(": ");
    if (!path.empty()) out.append(path).append(": ");
    out.append(message);
    return out;
}

using FaultList = std::vector<std::string>;
