#pragma once
// Makes the enemies' script kinds known to level data.
void registerEnemyKinds();
