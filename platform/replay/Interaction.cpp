#include "platform/replay/Interaction.hpp"

#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/input/SdlInputSource.hpp"
#include "platform/ui/UiInput.hpp"

namespace {
template <class T, class Make>
T& ensure(World& world, Make make) {
    if (T* existing = world.module<T>()) return *existing;
    return world.addModule(make());
}
}  // namespace

Interaction installInteraction(World& world, const InteractionSetup& setup) {
    Input& input = ensure<Input>(world, [&] {
        auto in = std::make_unique<Input>(setup.bindings);
        if (!setup.headless) in->setSource(std::make_unique<SdlInputSource>());
        return in;
    });
    // After Input: widgets read this frame's touches.
    ensure<UiInput>(world, [] { return std::make_unique<UiInput>(); });
    Audio& audio = ensure<Audio>(world, [&] { return std::make_unique<Audio>(Audio::Options{setup.contentRoot, setup.headless}); });
    Cutscenes& cutscenes = ensure<Cutscenes>(world, [] { return std::make_unique<Cutscenes>(); });
    return {input, audio, cutscenes};
}
