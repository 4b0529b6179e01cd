/*
 * Walks a highlight along a list of buttons by handing the press key from one to the next.
 * Creation records the keys the buttons came with, then `moveTo` gives the press key to the
 * current button and the recorded keys back to the rest, and `show` fits the frame around it.
 */
#include "audio_ui/ButtonHighlight.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void ButtonHighlight::describe(KindBuilder<ButtonHighlight>& k) {
    k.field("buttons", &ButtonHighlight::buttons)
        .field("highlight", &ButtonHighlight::highlight)
        .field("pressKey", &ButtonHighlight::pressKey)
        .field("border", &ButtonHighlight::border);
}

void ButtonHighlight::onCreate() {
    for (const Handle<UiButton>& b : buttons) {
        // An unset button still gets an entry, an empty one, because `moveTo` reads `ownKeys` by
        // the button's index.
        const UiButton* button = b.get();
        const bool ownKey = button != nullptr && button->key != pressKey;
        ownKeys.push_back(ownKey ? button->key : std::string());
    }
    moveTo(0);
}

void ButtonHighlight::onEnable() {
    show();
}

void ButtonHighlight::onFrame() {
    const Input* input = world().module<Input>();
    if (input == nullptr) return;
    // The movement bindings: W S, the arrows and the D-pad up and down, A D and left and right.
    if (input->getKeyDown("Vertical-") || input->getKeyDown("Horizontal+")) moveTo(current + 1);
    if (input->getKeyDown("Vertical+") || input->getKeyDown("Horizontal-")) moveTo(current - 1);
    if (UiImage* frame = highlight.get())
        frame->object().setActive(input->lastDevice() != InputDevice::Touch);
}

void ButtonHighlight::moveTo(int index) {
    if (buttons.empty()) return;
    // Stops at both ends instead of wrapping: with three buttons, index 3 becomes 2 and -1 becomes
    // 0.
    current = std::clamp(index, 0, static_cast<int>(buttons.size()) - 1);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (UiButton* button = buttons[i].get())
            button->key = static_cast<int>(i) == current ? pressKey : ownKeys[i];
    show();
}

void ButtonHighlight::show() {
    UiImage* frame = highlight.get();
    const UiButton* button = buttons.empty() ? nullptr : buttons[current].get();
    if (frame == nullptr || button == nullptr) return;
    frame->rect = button->rect;
    // The border counts on both sides: 12 makes the frame 24 larger each way.
    frame->rect.size = button->rect.size + Vec2{border, border} * 2;
}
