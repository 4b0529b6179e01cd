#pragma once
// Keeps a trail from ever fading during play.

#include "platform/World.hpp"

class TrailRenderer;

class MakeTrailInfite : public Script {
  public:
    static constexpr std::string_view kindName = "MakeTrailInfite";
    static void describe(KindBuilder<MakeTrailInfite>& k);

    Handle<TrailRenderer> trail;

    void onFirstFrame() override;
};
