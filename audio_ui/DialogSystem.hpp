#pragma once
// A speech bubble of up to three lines over a speaker, shown for a while from the first frame
// the script is on; when it closes, the authored events fire.

#include <string>

#include "platform/EventList.hpp"
#include "platform/Template.hpp"
#include "platform/World.hpp"

class TextRenderer;

class DialogSystem : public Script {
  public:
    static constexpr std::string_view kindName = "DialogSystem";
    static void describe(KindBuilder<DialogSystem>& k);

    TemplateRef dialogBuble;
    Handle<SceneObject> target;
    std::string Text1;
    std::string Text2;
    std::string Text3;
    float time = 0.0f;
    Rgba color{0, 0, 0, 0};
    float xOffset = 0.0f;

  private:
    Handle<TextRenderer> textMesh;
    EventList Onend;

  public:
    void onFirstFrame() override;

    /// Removes the bubble and fires `Onend`; nothing once the bubble is gone.
    void CloseBubble();
    /// The text of the bubble shown; null before it opens and once it is closed.
    [[nodiscard]] TextRenderer* bubbleText() const;

  private:
    void openBubble(const Template& bubble, const SceneObject& speaker);
};
