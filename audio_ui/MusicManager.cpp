#include "audio_ui/MusicManager.hpp"

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// Seconds of game time between the death and the song starting again: the same 3 s the
// health script waits before reloading after a hit, so the song restarts just after the reload.
constexpr float kRestartSongDelay = 3.0f;

// The music follows the player object by name, not by tag.
SceneObject* activePlayer(const World& world) {
    for (SceneObject* o : world.findAll("Player"))
        if (o->activeInScene()) return o;
    return nullptr;
}
}  // namespace

void MusicManager::describe(KindBuilder<MusicManager>& k) {
    k.field("gatewayToTheTruth", &MusicManager::gatewayToTheTruth)
        .method("restartSongAfterTime", &MusicManager::restartSongAfterTime);
}

void MusicManager::onCreate() {
    audioSource = object().getPart<AudioSource>();
    audioEffect = object().getPart<AudioLowPassFilter>();
    if (AudioLowPassFilter* filter = audioEffect.get()) filter->setEnabled(false);
    // A copy that its `ManagerDonDestroy` (listed before it) has just removed, because the
    // music of an earlier scene plays on, must not sound over it even for a frame.
    if (object().destroyPending())
        if (AudioSource* source = audioSource.get()) source->stop();
}

void MusicManager::onFirstFrame() {
    // Nor does a removed copy announce itself or listen for scene changes.
    if (object().destroyPending()) return;
    devLog(object().name());
    if (!belongsToItsScene()) {
        object().setSurvivesSceneLoads();
        // Started straight in a level (not from the menu), the manager would otherwise miss
        // this level's deaths: it looks the player up now, as a scene change would.
        if (world().activeSceneName() != "MainMenu") connectToPlayer();
    }
    const Handle<MusicManager> self(this);
    sceneChangeToken = world().activeSceneChanged.add([self](World*, const SceneChange& change) {
        if (MusicManager* manager = self.get()) manager->OnSceneChanged(change);
    });
}

void MusicManager::onDisable() {
    // Switched off, the manager still hears scene changes; only its object's end removes them.
    if (!object().destroyPending() || !sceneChangeToken) return;
    world().activeSceneChanged.remove(*sceneChangeToken);
    sceneChangeToken.reset();
}

void MusicManager::onFrame() {
    const std::string& scene = world().activeSceneName();
    if (scene == "Level 4") {
        playLevel4Song();
    } else if (scene == "Level 5" && !belongsToItsScene()) {
        world().destroy(object());
    }
}

void MusicManager::OnSceneChanged(const SceneChange& change) {
    // The wolf's scene plays its own song from its first moment: the carried song stops now,
    // and its manager removes itself on its next frame.
    if (change.current == "Level 5" && !belongsToItsScene())
        if (AudioSource* source = audioSource.get()) source->stop();
    connectToPlayer();
    if (AudioLowPassFilter* filter = audioEffect.get()) filter->setEnabled(false);
}

void MusicManager::OnPlayerDied(PlayerHealth* /*sender*/, const NoArgs& /*args*/) {
    devLog("Player Died");
    if (AudioLowPassFilter* filter = audioEffect.get()) filter->setEnabled(true);
    if (!belongsToItsScene()) callAfter("restartSongAfterTime", kRestartSongDelay);
}

void MusicManager::restartSongAfterTime() {
    if (AudioSource* source = audioSource.get()) source->play();
}

bool MusicManager::belongsToItsScene() const {
    return object().compareTag("Manager 1") || object().compareTag("Manager 2");
}

void MusicManager::connectToPlayer() {
    SceneObject* player = activePlayer(world());
    // A scene without a player keeps the last one's health script and adds no handler.
    if (player == nullptr) return;
    healthScript = player->getScript<PlayerHealth>();
    PlayerHealth* health = healthScript.get();
    if (health == nullptr || belongsToItsScene()) return;
    // Never removed: the list goes away with the player object.
    const Handle<MusicManager> self(this);
    health->OnDie.add([self](PlayerHealth* sender, const NoArgs& args) {
        if (MusicManager* manager = self.get()) manager->OnPlayerDied(sender, args);
    });
}

void MusicManager::playLevel4Song() {
    AudioSource* source = audioSource.get();
    // Without the song authored, the music playing goes on rather than falling silent.
    if (source == nullptr || gatewayToTheTruth.path.empty()) return;
    source->setClip(gatewayToTheTruth.path);
    if (!source->isPlaying()) source->play();
}
