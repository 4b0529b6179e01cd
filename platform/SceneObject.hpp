#pragma once
// An object of a scene: name, tag, layer, activation, transform, hierarchy, scripts and parts.
// Objects are created and destroyed through their World; destruction waits for the frame's end.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Handle.hpp"
#include "platform/Script.hpp"
#include "platform/Types.hpp"

class World;

/// A 2D affine map (rotation, scale and translation), used to compose transforms.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // [a c; b d] linear part (columns are the mapped axes)
    float tx = 0, ty = 0;

    [[nodiscard]] Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    [[nodiscard]] Vec2 applyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    [[nodiscard]] Affine2 operator*(const Affine2& o) const;
    [[nodiscard]] Affine2 inverse() const;
    static Affine2 trs(Vec2 translation, float degrees, Vec2 scale);
};

class SceneObject : public Tracked {
  public:
    ~SceneObject() override;

    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] Handle<SceneObject> handle() { return Handle<SceneObject>(this); }

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name);
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer number 0..31.
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int layer);

    // ---- activation ----------------------------------------------------------------------
    [[nodiscard]] bool activeSelf() const { return active_; }
    /// It and all its ancestors are active.
    [[nodiscard]] bool activeInScene() const { return activeInScene_; }
    /// Runs enable or disable steps of the scripts whose state changes, parents first.
    void setActive(bool active);

    // ---- transform (rotation in degrees about the depth axis; depth is written 0) --------
    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    [[nodiscard]] float localRotation() const { return localRotation_; }
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec3 s);

    [[nodiscard]] Vec3 position() const;
    [[nodiscard]] float rotation() const;
    /// World scale as far as a rotation-and-scale can express it (exact without shear).
    [[nodiscard]] Vec3 lossyScale() const;
    void setPosition(Vec3 worldPosition);
    void setRotation(float worldDegrees);
    [[nodiscard]] Affine2 worldMatrix() const;
    /// Bumped on every transform write to this object or an ancestor's re-parenting of it; the
    /// physics module compares it to find what scripts moved.
    [[nodiscard]] std::uint64_t transformRevision() const { return transformRevision_; }

    // ---- hierarchy -----------------------------------------------------------------------
    [[nodiscard]] SceneObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<SceneObject*>& children() const { return children_; }
    [[nodiscard]] SceneObject* root();
    /// Re-parents (null = top level), keeping the world position, rotation and scale.
    void setParent(SceneObject* parent);
    /// Leaves the parent, keeping the world position, rotation and scale.
    void detach() { setParent(nullptr); }
    [[nodiscard]] SceneObject* findChild(std::string_view name) const;
    [[nodiscard]] bool isDescendantOf(const SceneObject& other) const;

    // ---- scripts -------------------------------------------------------------------------
    /// Attaches a new script of kind T. Outside a construction batch it runs its creation step
    /// (and enable step) at once; inside one, when the batch ends.
    template <class T>
    T* addScript(bool enabled = true) {
        return static_cast<T*>(addScript(kindOf<T>(), enabled));
    }
    Script* addScript(const ScriptKind& kind, bool enabled = true);
    /// Removal takes effect at the end of the frame (disable step, pending calls dropped).
    void removeScript(Script& script);
    [[nodiscard]] const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }

    template <class T>
    [[nodiscard]] T* getScript() const {
        for (const auto& s : scripts_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    [[nodiscard]] Script* getScript(const ScriptKind& kind) const;
    template <class T>
    [[nodiscard]] T* getScriptInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_)
            if (T* t = o->getScript<T>()) return t;
        return nullptr;
    }
    /// Depth first, this object first, children in order.
    template <class T>
    [[nodiscard]] T* getScriptInChildren() const {
        if (T* t = getScript<T>()) return t;
        for (const SceneObject* c : children_)
            if (T* t = c->getScriptInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getScriptsInChildren(std::vector<T*>& out) const {
        for (const auto& s : scripts_)
            if (auto* t = dynamic_cast<T*>(s.get())) out.push_back(t);
        for (const SceneObject* c : children_) c->getScriptsInChildren(out);
    }

    /// Calls `method` on every script of this object whose kind has it (animation events work
    /// so). Returns how many were called; none is logged as an unknown method.
    int sendMessage(std::string_view method, const MethodArg& arg = {});

    // ---- parts ---------------------------------------------------------------------------
    template <class T, class... A>
    T* addPart(A&&... args) {
        static_assert(std::is_base_of_v<Part, T>);
        auto part = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = part.get();
        attachPart(std::move(part));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* getPart() const {
        for (const auto& p : parts_)
            if (auto* t = dynamic_cast<T*>(p.get()); t != nullptr && !p->removalPending()) return t;
        return nullptr;
    }
    template <class T>
    void getParts(std::vector<T*>& out) const {
        for (const auto& p : parts_)
            if (auto* t = dynamic_cast<T*>(p.get()); t != nullptr && !p->removalPending())
                out.push_back(t);
    }
    /// Depth first, this object first, children in order (graphics often sit on a child).
    template <class T>
    [[nodiscard]] T* getPartInChildren() const {
        if (T* t = getPart<T>()) return t;
        for (const SceneObject* c : children_)
            if (T* t = c->getPartInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* getPartInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_)
            if (T* t = o->getPart<T>()) return t;
        return nullptr;
    }
    void removePart(Part& part);
    [[nodiscard]] const std::vector<std::unique_ptr<Part>>& parts() const { return parts_; }

    /// Marks the object's whole hierarchy (from its root) to survive scene loads.
    void setSurvivesSceneLoads();
    [[nodiscard]] bool survivesSceneLoads() const;
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }

  private:
    friend class World;
    friend class SceneIndex;
    SceneObject(World& world, std::string name);

    void attachPart(std::unique_ptr<Part> part);
    void propagateActive(bool parentActiveInScene, std::vector<SceneObject*>& changed);
    void touchTransform();
    void placementChanged();
    void setWorldTransform(const Affine2& world);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::size_t nameSlot_ = 0;  // places in the world's index (SceneIndex)
    std::size_t tagSlot_ = 0;
    std::uint64_t serial_ = 0;    // creation order
    int placementFollowers_ = 0;  // parts told of moves (Part::followsPlacement)
    int layer_ = 0;
    bool active_ = true;
    bool activeInScene_ = true;
    bool survives_ = false;
    bool destroyPending_ = false;
    bool tornDown_ = false;  // its teardown steps have run: nothing added now ever runs
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t transformRevision_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Script>> scripts_;
    std::vector<std::unique_ptr<Part>> parts_;
};
