#pragma once
// An engine piece that takes part in the frame (physics, animation, camera, rendering, input,
// audio). The World calls these hooks at fixed points of the frame; see World::runFrame.

class World;
class SceneObject;

class FrameModule {
  public:
    virtual ~FrameModule() = default;
    /// Frame stage 2: poll the backend and build this frame's input state.
    virtual void pollInput(World& /*world*/) {}
    /// Inside each physics step, after the per-physics-step calls: sync transforms in, step the
    /// simulation by `step` seconds, sync bodies out and dispatch contact calls.
    virtual void physicsStep(World& /*world*/, float /*step*/) {}
    /// Frame stage 7: advance by the scaled frame time.
    virtual void animate(World& /*world*/, float /*scaledDelta*/) {}
    /// Frame stage 8 (camera rigs), with the scaled frame time.
    virtual void late(World& /*world*/, float /*scaledDelta*/) {}
    /// Frame stage 9.
    virtual void render(World& /*world*/) {}
    /// Just before an object is torn down (its parts have had onDestroying).
    virtual void objectDestroyed(World& /*world*/, SceneObject& /*object*/) {}
    /// Just before a scene load tears down the objects of the scene it replaces.
    virtual void sceneUnloading(World& /*world*/) {}
    /// After a scene load has built the new scene (before the scene-changed notification).
    virtual void sceneLoaded(World& /*world*/) {}
};
