#pragma once
// A cloud of dust that stirs while the animal stands in it.

#include "platform/World.hpp"

class Animator;

class DustCloud : public Script {
  public:
    static constexpr std::string_view kindName = "DustCloud";

  private:
    Handle<Animator> anim;

  public:
    void onCreate() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

  private:
    void setInside(const Collider& other, bool inside);
};
