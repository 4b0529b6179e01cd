/*
 * Starts the delayed load itself when changeSceneOnStart is set; otherwise waits for an outside
 * call.
 */
#include "level/ChangeScene.hpp"

#include "platform/FieldCodec.hpp"

void ChangeScene::describe(KindBuilder<ChangeScene>& k) {
    k.field("sceneName", &ChangeScene::sceneName)
        .field("time", &ChangeScene::time)
        .field("changeSceneOnStart", &ChangeScene::changeSceneOnStart)
        .method("changeScene", &ChangeScene::changeScene)
        .method("exitGame", &ChangeScene::exitGame);
}

void ChangeScene::onFirstFrame() {
    // The text names the method as describe registers it, so a rename has to change both.
    if (changeSceneOnStart) callAfter("changeScene", time);
}

void ChangeScene::changeScene() {
    world().loadScene(sceneName);
}

void ChangeScene::exitGame() {
    world().quit();
}
