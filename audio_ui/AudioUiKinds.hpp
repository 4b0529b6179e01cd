#pragma once
// Makes the music and interface script kinds known to level data.
void registerAudioUiKinds();
