/*
 * Puts the modules a player deals with into a World and ties them together. installInteraction
 * finds or creates each one through ensure, Input ahead of the widgets that read it, and returns
 * references to three of them. The two bridge functions are handed to Cutscenes, and through them
 * a key's parameter or text reaches the target object's Animator or TextRenderer, with false as
 * the answer when the object has no such part.
 */
#include "platform/replay/Interaction.hpp"

#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/cutscene/InteractionPartReaders.hpp"
#include "platform/input/SdlInputSource.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/ui/UiInput.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {
// `make` runs only when the module is missing, so one that is already there keeps its own settings
// and a second call adds no duplicate.
template <class T, class Make>
T& ensure(World& world, Make make) {
    if (T* existing = world.module<T>()) return *existing;
    return world.addModule(make());
}

bool setAnimationParameter(SceneObject& target, const CutsceneKey& key) {
    Animator* animator = target.getPart<Animator>();
    if (animator == nullptr) return false;
    switch (key.paramKind) {
        case AnimationParamKind::Trigger:
            animator->setTrigger(key.parameter);
            break;
        case AnimationParamKind::Bool:
            animator->setBool(key.parameter, key.flag);
            break;
        case AnimationParamKind::Float:
            animator->setFloat(key.parameter, key.number);
            break;
        case AnimationParamKind::Int:
            // A key holds one number for both numeric kinds; the cast drops the fraction, so 2.9
            // sets 2.
            animator->setInteger(key.parameter, static_cast<int>(key.number));
            break;
    }
    return true;
}

bool showText(SceneObject& target, const std::string& text) {
    TextRenderer* renderer = target.getPart<TextRenderer>();
    if (renderer != nullptr) renderer->text = text;
    return renderer != nullptr;
}
}  // namespace

Interaction installInteraction(World& world, const InteractionSetup& setup) {
    registerInteractionPartReaders(setup.contentRoot);
    Input& input = ensure<Input>(world, [&] {
        auto in = std::make_unique<Input>(setup.bindings);
        if (!setup.headless) in->setSource(std::make_unique<SdlInputSource>());
        return in;
    });
    // After Input: widgets read this frame's touches.
    ensure<UiInput>(world, [] { return std::make_unique<UiInput>(); });
    ensure<UiLayout>(world, [] { return std::make_unique<UiLayout>(); });
    Audio& audio = ensure<Audio>(world, [&] {
        Audio::Options options{setup.contentRoot, setup.headless};
        options.sound = setup.sound;
        return std::make_unique<Audio>(options);
    });
    Cutscenes& cutscenes = ensure<Cutscenes>(world, [] {
        auto c = std::make_unique<Cutscenes>();
        // Set only on a Cutscenes made here; one found in the World is left as it is.
        c->setAnimatorBridge(setAnimationParameter);
        c->setTextBridge(showText);
        return c;
    });
    return {input, audio, cutscenes};
}
