#pragma once
// Anything attached to a scene object: a Script (game logic) or a Part (a platform piece such as
// a body, a collider, a sprite or an audio source).

#include "platform/Handle.hpp"

class SceneObject;
class World;

class Component : public Tracked {
  public:
    [[nodiscard]] SceneObject& object() const { return *object_; }
    [[nodiscard]] World& world() const;
    /// True once removal has been requested; the component goes at the end of the frame.
    [[nodiscard]] bool removalPending() const { return removalPending_; }

  private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool removalPending_ = false;
};

/// A platform piece attached to an object. Its module reacts to these hooks.
class Part : public Component {
  public:
    Part() = default;
    /// A part that mirrors its object's placement elsewhere is told of every move
    /// (onPlacementChanged); the rest are not, so a move costs nothing for them.
    explicit Part(bool followsPlacement) : followsPlacement_(followsPlacement) {}
    [[nodiscard]] bool followsPlacement() const { return followsPlacement_; }

    /// After the part is attached and the object has its place in the scene.
    virtual void onAttached() {}
    /// Whenever the object's active-in-scene state changes.
    virtual void onActiveInSceneChanged(bool /*active*/) {}
    /// Just before the part is destroyed (with its object or on its own).
    virtual void onDestroying() {}
    /// Its removal was asked for; it goes at the end of the frame.
    virtual void onRemovalRequested() {}
    /// The object's transform (or an ancestor's) was written, or its layer changed: the parts
    /// that mirror it elsewhere (a physics body) learn which objects to look at again.
    virtual void onPlacementChanged() {}

  private:
    bool followsPlacement_ = false;
};
