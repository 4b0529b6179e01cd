#pragma once
// Frame stage 7 for animators: loads controllers named by level data and advances every
// Animator on an active object by the scaled frame time.

#include <filesystem>
#include <memory>

#include "platform/FrameModule.hpp"
#include "platform/animation/ContentAssets.hpp"

class AnimationModule : public FrameModule {
  public:
    /// Keeps the run's one content cache for `contentFolder` (the render module and the part
    /// readers use it too).
    explicit AnimationModule(const std::filesystem::path& contentFolder)
        : owned_(std::make_unique<ContentAssets>(contentFolder)), assets_(owned_.get()) {}
    /// Uses `assets`, which must outlive the module; null when every Animator is given its
    /// controller in code.
    explicit AnimationModule(ContentAssets* assets) : assets_(assets) {}
    [[nodiscard]] ContentAssets* assets() const { return assets_; }

    void animate(World& world, float scaledDelta) override;

  private:
    std::unique_ptr<ContentAssets> owned_;
    ContentAssets* assets_;
};
