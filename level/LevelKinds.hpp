#pragma once
// Makes the level flow script kinds known to level data.
void registerLevelKinds();
