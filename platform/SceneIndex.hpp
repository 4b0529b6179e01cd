#pragma once
// What the frame looks up often, kept as objects come and go instead of walking the whole tree:
// objects by name and by tag, and the parts of one kind in scene order for the modules that
// serve them. A level of thousands of hunters then costs each frame what it touches, and a
// hunter that looks for the player at its creation no longer makes the load quadratic.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Part;
class SceneObject;

class SceneIndex {
  public:
    /// Which parts a list holds; a plain function, so each kind of list has one address.
    using PartFilter = bool (*)(const Part&);

    void add(SceneObject& object);
    void remove(SceneObject& object);

    /// Every object with this name / tag, in no particular order.
    [[nodiscard]] const std::vector<SceneObject*>& named(std::string_view name) const;
    [[nodiscard]] const std::vector<SceneObject*>& tagged(std::string_view tag) const;

    /// A part came or goes (removal requested): the lists it belongs to are built again.
    void partChanged(const Part& part);
    /// Objects moved in the hierarchy: every list's order may have changed.
    void orderChanged();
    /// The parts the filter accepts, those pending removal left out, depth first in scene order
    /// and in attachment order on each object.
    const std::vector<Part*>& parts(PartFilter filter, const std::vector<SceneObject*>& roots);

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Buckets =
        std::unordered_map<std::string, std::vector<SceneObject*>, Hash, std::equal_to<>>;
    struct PartList {
        PartFilter filter;
        std::vector<Part*> parts;
        bool stale = true;
    };

    static void insert(Buckets& buckets, const std::string& key, SceneObject& object,
                       std::size_t& slot);
    static void erase(Buckets& buckets, const std::string& key, std::size_t slot,
                      std::size_t SceneObject::*slotOf);
    static const std::vector<SceneObject*>& lookUp(const Buckets& buckets, std::string_view key);
    void rebuildStale(const std::vector<SceneObject*>& roots);
    void collect(const SceneObject& object);

    Buckets byName_;
    Buckets byTag_;
    std::vector<PartList> lists_;
};
