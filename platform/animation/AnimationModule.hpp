#pragma once
// Frame stage 7 for animators: loads controllers named by level data and advances every
// Animator on an active object by the scaled frame time.

#include "platform/FrameModule.hpp"

class ContentAssets;

class AnimationModule : public FrameModule {
public:
    /// `assets` loads the controllers named by path; null when every Animator is given its
    /// controller in code (tests). It must outlive the module.
    explicit AnimationModule(ContentAssets* assets) : assets_(assets) {}
    [[nodiscard]] ContentAssets* assets() const { return assets_; }

    void animate(World& world, float scaledDelta) override;

private:
    ContentAssets* assets_;
};
