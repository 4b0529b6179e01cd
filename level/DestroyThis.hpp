#pragma once
// Lets an animation event remove a one-off effect's object when the effect has played out.

#include "platform/World.hpp"

class DestroyThis : public Script {
  public:
    static constexpr std::string_view kindName = "DestroyThis";
    static void describe(KindBuilder<DestroyThis>& k);

    void Destroy();
};
