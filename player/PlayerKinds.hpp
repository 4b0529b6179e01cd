#pragma once
// Makes the player character's script kinds known to level data.
void registerPlayerKinds();
