/*
 * Maps scene names to builder functions, checking each name before it is stored. Adding a known
 * name replaces its builder, and names are listed in sorted order.
 */
#include "platform/SceneRegistry.hpp"

#include "platform/Log.hpp"

bool SceneRegistry::isAcceptableName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find_first_of("/\\") != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

bool SceneRegistry::add(const std::string& name, Builder builder) {
    if (!isAcceptableName(name)) {
        devLog("scene registry: '" + name + "' is not a scene name (empty or path-like); refused");
        return false;
    }
    scenes_[name] = std::move(builder);
    return true;
}

const SceneRegistry::Builder* SceneRegistry::find(std::string_view name) const {
    // The map's transparent comparison looks up a string_view without building a string.
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, builder] : scenes_) out.push_back(name);
    return out;
}
