#pragma once
// Loads the scene a button names in its argument.

#include <string>

#include "platform/World.hpp"

class loadScene : public Script {
  public:
    static constexpr std::string_view kindName = "loadScene";
    static void describe(KindBuilder<loadScene>& k) {
        k.method("LoadScene", &loadScene::LoadScene);
    }

    void LoadScene(std::string name) { world().loadScene(name); }
};
