// One articulated four-legged rig draws the player animal, the wolf and the buffalo: a look
// (proportions and palette) and a pose (joint angles) per frame.
#pragma once

#include <array>

#include "Raster.hpp"

namespace artgen {

enum class HeadKind { Canine, Bovine };
enum class TailKind { Bushy, Tuft };

struct QuadLook {
    float bodyLength = 40, bodyHeight = 18;
    float upperLeg = 9, lowerLeg = 9, legWidth = 4.5f;
    float headRadius = 9, snout = 8, earLength = 11;
    Pt neck{4, 8};  ///< head centre relative to the shoulder
    float tailLength = 24, tailWidth = 8.5f;
    float tailCarriage = 0;  ///< radians added to every pose's tail lift (a wolf's hangs)
    float hump = 0;          ///< extra shoulder mass, in sprite pixels of radius
    bool facesLeft = false;  ///< enemies face left at a positive scale, the player right
    HeadKind head = HeadKind::Canine;
    TailKind tail = TailKind::Bushy;
    Colour coat, coatShadow, belly, legs, tailTip, eye = hex(0x1b1410), eyeGlint = hex(0xffffff);
    Colour nose = hex(0x1b1410), horn = hex(0xe8dcc0);
};

struct LegPose {
    float swing = 0;    ///< radians forward from straight down
    float bend = 0.2f;  ///< radians at the knee or hock
};

struct QuadPose {
    Pt body{0, 26};                 ///< body centre in frame pixels from the bottom centre
    float tilt = 0;                 ///< radians, nose up positive
    float stretch = 1;              ///< body length scale (gallop extension)
    std::array<LegPose, 4> legs{};  ///< front near, front far, hind near, hind far
    float headPitch = 0, tailLift = 0.6f, tailWave = 0;
    float mouth = 0;     ///< 0 shut .. 1 wide
    float earsBack = 0;  ///< 0 up .. 1 flat
    bool eyeClosed = false, eyeCross = false;
};

/// Draws the animal facing right with its feet near y = 0 of the painter's current origin.
void drawQuadruped(Painter& p, const QuadLook& look, const QuadPose& pose);

/// The player animal standing at rest, facing right, its paws on y = 0 about x = 0.
void drawAnimalAtRest(Painter& p);

/// Ground height of the lowest paw for a pose, so a generator can stand the rig on y = 0.
float lowestPaw(const QuadLook& look, const QuadPose& pose);

}  // namespace artgen
