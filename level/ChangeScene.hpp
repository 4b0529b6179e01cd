#pragma once
// Loads a scene when called (a menu button) or by itself a while after it starts; can also
// quit the game.

#include <string>

#include "platform/World.hpp"

class ChangeScene : public Script {
  public:
    static constexpr std::string_view kindName = "ChangeScene";
    static void describe(KindBuilder<ChangeScene>& k);

    std::string sceneName;
    float time = 0.0f;
    bool changeSceneOnStart = false;

    void onFirstFrame() override;
    void changeScene();
    void exitGame();
};
