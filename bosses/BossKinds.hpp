#pragma once
// Makes the bosses' script kinds known to level data.
void registerBossKinds();
