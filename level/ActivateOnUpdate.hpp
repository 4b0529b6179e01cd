#pragma once
// Keeps one object on and another off, frame after frame, until both hold (something else may
// be fighting it, or a parent may still be off); then it leaves its object.

#include "platform/World.hpp"

class ActivateOnUpdate : public Script {
  public:
    static constexpr std::string_view kindName = "ActivateOnUpdate";
    static void describe(KindBuilder<ActivateOnUpdate>& k);

  private:
    Handle<SceneObject> toActivate;
    Handle<SceneObject> toDeactivate;

  public:
    void onFrame() override;

  private:
    [[nodiscard]] bool bothStatesHold() const;
};
