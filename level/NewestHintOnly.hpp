#pragma once
// Of a level's hints, only the newest stays on the screen: a hint that shows sends away every
// other hint still up, so hint areas that touch, a timed hint and a passed one never stack.

#include <vector>

#include "platform/World.hpp"

class NewestHintOnly : public Script {
  public:
    static constexpr std::string_view kindName = "NewestHintOnly";
    static void describe(KindBuilder<NewestHintOnly>& k);

  private:
    std::vector<Handle<SceneObject>> hints;
    /// Which of `hints` were up at the end of the last frame.
    std::vector<bool> wereShown;

  public:
    void onFrame() override;

  private:
    [[nodiscard]] bool shown(std::size_t hint) const;
    /// The last of `hints` that has come up since the last frame, or hints.size() for none.
    [[nodiscard]] std::size_t newestShown() const;
};
