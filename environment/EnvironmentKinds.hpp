#pragma once
// Makes the environment script kinds known to level data.
void registerEnvironmentKinds();
