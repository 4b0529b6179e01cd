// The standing rig of the hunters and the chief: drawn facing right; the sheets mirror it because
// the enemies face left at a positive scale.
#pragma once

#include <array>

#include "Raster.hpp"

namespace artgen {

enum class Weapon { None, Spear, Club };

enum class Outfit {
    HoodedCloak,  ///< the hunters: hood, cloak down the back, satchel on the hip
    FurMantle,    ///< the chief: horned helm, beard, shaggy fur over the shoulders
};

/// Colours are named after what they dress; the far limbs are drawn in darker shades of them.
struct BipedLook {
    float size = 1;  ///< scale of every length (the chief is bigger)
    float bulk = 1;  ///< extra width of the torso and the mantle (the chief is broader)
    Outfit outfit = Outfit::HoodedCloak;
    Colour skin;      ///< face and hands, the only skin shown
    Colour tunic;     ///< body and sleeves
    Colour trousers;  ///< thighs and shins down to the boots
    Colour boots;     ///< boots and the belt
    Colour leather;   ///< bracers, satchel and its strap, boot cuffs
    Colour cloak;     ///< hood and cloak, or the fur mantle
    Colour cloakShadow;
    Colour trim;  ///< buckle; the chief's helm
    Colour hair;  ///< the chief's beard
    Colour horn;  ///< the chief's helm horns
    Colour weapon, weaponTip;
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
