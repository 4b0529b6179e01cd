#pragma once
// A menu played without a pointer: the arrows, W A S D or the D-pad move a highlight along the
// menu's buttons, and the press key (Return, which a pad's A presses too) presses the one
// highlighted. The highlighted button answers the press key itself, so the press goes the way
// a click does, in the same frame, with its sound. The frame shows only while the keys or a pad
// play: a finger or the mouse points at what it presses and needs no highlight.

#include <string>
#include <vector>

#include "platform/World.hpp"

class UiButton;
class UiImage;

class ButtonHighlight : public Script {
  public:
    static constexpr std::string_view kindName = "ButtonHighlight";
    static void describe(KindBuilder<ButtonHighlight>& k);

    /// In the order the highlight walks them: down or right is the next, up or left the one
    /// before.
    std::vector<Handle<UiButton>> buttons;
    /// Drawn around the highlighted button, `border` canvas units wider on every side.
    Handle<UiImage> highlight;
    std::string pressKey = "Return";
    float border = 12.0f;

  private:
    int current = 0;
    /// Each button's own key, given back when the highlight leaves it (a press key of its own
    /// is not: only the highlighted button answers that).
    std::vector<std::string> ownKeys;

  public:
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

    /// The button highlighted, 0 for the first.
    [[nodiscard]] int highlighted() const { return current; }

  private:
    void moveTo(int index);
    void show();
};
