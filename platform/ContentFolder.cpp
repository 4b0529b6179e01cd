/*
 * Resolves both paths through their links, then compares them piece by piece.
 */
#include "platform/ContentFolder.hpp"

#include <algorithm>

std::optional<std::string> linkEscapeFault(const std::filesystem::path& folder,
                                           const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error) return "the content folder cannot be resolved (expected a readable folder)";
    // The part of the path that exists is resolved and the rest appended, so a missing file is no
    // error.
    const fs::path file = fs::weakly_canonical(folder / relative, error);
    if (error) return "the path cannot be resolved (expected a readable file)";
    // Inside means that every piece of root was matched: for /a/data, /a/data/x passes, while
    // /a/data2/x differs at the third piece.
    const bool inside =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
    if (inside) return std::nullopt;
    return "a link that leads outside the content folder (expected a file inside it)";
}
