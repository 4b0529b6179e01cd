#pragma once
// Files named by content are read only from inside the content folder. The name's own rules
// (relative, no "..") are checked where it is read; this follows the links on the way, which
// a name's text cannot show.

#include <filesystem>
#include <optional>
#include <string>

/// Why `relative` under `folder` may not be read: it resolves (through a symbolic link)
/// outside the folder. Nothing when it stays inside, also when it does not exist.
std::optional<std::string> linkEscapeFault(const std::filesystem::path& folder,
                                           const std::filesystem::path& relative);
