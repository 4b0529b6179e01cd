#include "audio_ui/DialogSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// World units above the speaker's origin: clear of an animal-sized head.
constexpr float kBubbleHeight = 2.0f;

TextRenderer* firstTextRenderer(const SceneObject& object) {
    if (auto* text = object.getPart<TextRenderer>()) return text;
    for (const SceneObject* child : object.children())
        if (TextRenderer* text = firstTextRenderer(*child)) return text;
    return nullptr;
}
}  // namespace

void DialogSystem::describe(KindBuilder<DialogSystem>& k) {
    k.field("dialogBuble", &DialogSystem::dialogBuble)
        .field("target", &DialogSystem::target)
        .field("Text1", &DialogSystem::Text1)
        .field("Text2", &DialogSystem::Text2)
        .field("Text3", &DialogSystem::Text3)
        .field("time", &DialogSystem::time)
        .field("color", &DialogSystem::color)
        .field("xOffset", &DialogSystem::xOffset)
        .field("Onend", &DialogSystem::Onend)
        .method("CloseBubble", &DialogSystem::CloseBubble);
}

void DialogSystem::onFirstFrame() {
    const SceneObject* speaker = target.get();
    // No bubble or no speaker to place it over: nothing is shown, so nothing closes either.
    if (dialogBuble == nullptr || speaker == nullptr) return;
    openBubble(*dialogBuble, *speaker);
    callAfter("CloseBubble", time);
}

void DialogSystem::openBubble(const Template& bubble, const SceneObject& speaker) {
    const Vec3 at = speaker.position();
    SceneObject* copy =
        bubble.instantiate(world(), {at.x + xOffset, at.y + kBubbleHeight, 0.0f}, 0.0f);
    if (copy == nullptr) return;
    textMesh = firstTextRenderer(*copy);
    TextRenderer* text = textMesh.get();
    if (text == nullptr) return;
    text->text = Text1 + "\n" + Text2 + "\n" + Text3;
    text->color = color;
}

void DialogSystem::CloseBubble() {
    TextRenderer* text = bubbleText();
    if (text == nullptr) return;
    // Forgotten at once: the object lingers until the frame's end, and a second close in the
    // same frame must not fire the events again.
    textMesh = Handle<TextRenderer>();
    Onend.invoke();
    world().destroy(*text->object().root());
}

TextRenderer* DialogSystem::bubbleText() const {
    TextRenderer* text = textMesh.get();
    return text != nullptr && !text->object().destroyPending() ? text : nullptr;
}
