#pragma once
// The game's scenes by name. Loading resolves a name only through this registry: a name never
// becomes a file path.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class World;

class SceneRegistry {
public:
    /// Builds a scene's objects into the world (inside a construction batch the World opens).
    using Builder = std::function<void(World&)>;

    /// Adds or replaces a scene. Returns false for a name that is empty or looks like a path
    /// (a slash, a backslash or "..") -- such names are refused so level data can never point
    /// the loader at a file.
    bool add(const std::string& name, Builder builder);
    [[nodiscard]] const Builder* find(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] std::vector<std::string> names() const;
    static bool isAcceptableName(std::string_view name);

private:
    std::map<std::string, Builder, std::less<>> scenes_;
};
