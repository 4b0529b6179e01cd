// The standing rig of the hunters and the chief: drawn facing right; the sheets mirror it because
// the enemies face left at a positive scale.
#pragma once

#include <array>

#include "Raster.hpp"

namespace artgen {

enum class Weapon { None, Spear, Club };

struct BipedLook {
    float size = 1;  ///< scale of every length (the chief is bigger)
    Colour skin, skinShadow, cloth, clothShadow, band, accent, weapon, weaponTip;
    bool chief = false;  ///< mask and feather crown instead of a headband
};

struct LimbPose {
    float swing = 0;  ///< radians forward from straight down
    float bend = 0;   ///< radians at the knee (backwards) or elbow (forwards)
};

struct BipedPose {
    float hipHeight = 54;            ///< unscaled pixels above the feet
    float lean = 0;                  ///< radians forward
    std::array<LimbPose, 2> legs{};  ///< near, far
    std::array<LimbPose, 2> arms{};  ///< near (holds the weapon), far
    float weaponAngle = 1.5708f;     ///< radians from +x of the weapon held in the near hand
    float weaponGrip = 0.4f;         ///< 0..1 along the weapon where the hand holds it
    Weapon weapon = Weapon::Spear;
    float headTilt = 0;
    bool eyesClosed = false;
};

void drawBiped(Painter& p, const BipedLook& look, const BipedPose& pose);

/// The pose with its hip height chosen so the lower foot rests on y = 0.
BipedPose grounded(const BipedLook& look, BipedPose pose);

/// Draws a spear from `butt` along `angle`, `length` pixels long, stone tip included.
void drawSpear(Painter& p, Pt butt, float angle, float length, Colour shaft, Colour tip);

}  // namespace artgen
