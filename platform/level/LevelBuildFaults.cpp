// Where a fault is reported: the line of the value that is wrong (for a value a placement wrote,
// the scene's line and path) and the path of names down to it ("objects[2].scripts[0]...").
#include <algorithm>

#include "platform/level/LevelBuilder.hpp"
#include "platform/level/LevelFile.hpp"

using namespace level_build;

namespace {
/// The path of every value below `within` ("[2].target"), keyed by address.
void indexPaths(const json& within, const std::string& path,
                std::unordered_map<const json*, std::string>& out) {
    out.emplace(&within, path);
    if (within.is_array()) {
        for (std::size_t i = 0; i < within.size(); ++i)
            indexPaths(within[i], path + "[" + std::to_string(i) + "]", out);
    } else if (within.is_object()) {
        for (const auto& [key, value] : within.items()) indexPaths(value, path + "." + key, out);
    }
}
}  // namespace

void LevelBuilder::fault(const std::string& message) {
    if (fieldNode_ != nullptr && faultAtNamedPath(message)) return;
    faultAt(fieldNode_ != nullptr ? *fieldNode_ : file_.json().root(), fieldPath_, message);
}

void LevelBuilder::faultAt(const json& node, const std::string& path, const std::string& message) {
    int line = lineOf(node);
    if (line == 0 && fieldNode_ != nullptr) line = lineOf(*fieldNode_);
    const auto origin = origins_.find(&node);
    const bool overridden = origin != origins_.end() && !origin->second->path.empty();
    faults_.push_back(faultText(file_.displayName(), line == 0 ? 1 : line,
                                overridden ? origin->second->path : path, message));
}

/// A fault at a value inside the field being read (a list item, an event's key).
void LevelBuilder::faultIn(const json& node, const std::string& message) {
    faultAt(node, fieldPath_ + pathInField(node), message);
}

/// The values of the field are indexed once, at its first fault: a list of many faulty items
/// is not walked again for each of them.
std::string LevelBuilder::pathInField(const json& node) {
    if (indexedField_ != fieldNode_) {
        indexedField_ = fieldNode_;
        pathsInField_.clear();
        if (fieldNode_ != nullptr) indexPaths(*fieldNode_, "", pathsInField_);
    }
    const auto it = pathsInField_.find(&node);
    return it != pathsInField_.end() ? it->second : "";
}

/// Part readers name the value inside their part at the start of a message
/// ("colliders[0].radius: ..."), from the part's key or below it. When that path exists in
/// the field, the fault goes to its line and the path joins the field path.
bool LevelBuilder::faultAtNamedPath(const std::string& message) {
    const std::size_t colon = message.find(": ");
    if (colon == std::string::npos || colon == 0) return false;
    std::string named = message.substr(0, colon);
    const std::string key = fieldPath_.substr(fieldPath_.find_last_of('.') + 1);
    std::string basePath = fieldPath_;
    if (named.rfind(key, 0) == 0 && named.size() > key.size() &&
        (named[key.size()] == '[' || named[key.size()] == '.'))
        named = named.substr(key.size());
    else
        named = "." + named;
    const json* node = followPath(*fieldNode_, named);
    if (node == nullptr) return false;
    faultAt(*node, basePath + named, message.substr(colon + 2));
    return true;
}

/// Follows ".key" and "[index]" steps below `from`; null when a step does not exist.
const json* LevelBuilder::followPath(const json& from, const std::string& steps) {
    const json* node = &from;
    std::size_t i = 0;
    while (i < steps.size()) {
        if (steps[i] == '[') {
            const std::size_t close = steps.find(']', i);
            if (close == std::string::npos || !node->is_array()) return nullptr;
            const std::string digits = steps.substr(i + 1, close - i - 1);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                digits.size() > 9)
                return nullptr;
            const std::size_t index = std::stoul(digits);
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
            i = close + 1;
        } else if (steps[i] == '.') {
            const std::size_t end = std::min(steps.find_first_of(".[", i + 1), steps.size());
            const std::string name = steps.substr(i + 1, end - i - 1);
            if (!node->is_object()) return nullptr;
            const auto it = node->find(name);
            if (it == node->end()) return nullptr;
            node = &*it;
            i = end;
        } else {
            return nullptr;
        }
    }
    return node;
}
