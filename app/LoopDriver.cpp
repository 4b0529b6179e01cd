// The only part of the game that differs between the desktop and the browser: who turns the
// loop, how large the window starts, and where the player reads why the game stopped.
#include <SDL.h>

#include <exception>
#include <filesystem>
#include <string>

#include "app/RunSupport.hpp"
#include "app/WindowPlay.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/PlayerSettings.hpp"
#include "platform/World.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {
// The settings the page's address last heard of: it is rewritten only when they change.
std::string settingsInAddress;

// The page measures the screen's notch in CSS pixels; the interface insets by it in canvas
// units, 1080 to the page's height. The page's address follows the player's settings, but not
// a watched replay's layout: the player's own stay in the address for the next visit.
void exchangeWithPage(World& world, bool addressFollows) {
    if (auto* layout = world.module<UiLayout>()) {
        const double height = EM_ASM_DOUBLE({ return window.innerHeight; });
        const double perPixel = height > 0 ? kCanvasHeight / height : 0.0;
        const auto inset = [perPixel](int edge) {
            return static_cast<float>(
                perPixel *
                EM_ASM_DOUBLE({ return Module.safeAreaInset ? Module.safeAreaInset($0) : 0; },
                              edge));
        };
        layout->setSafeArea({inset(0), inset(1), inset(2), inset(3)});
    }
    if (!addressFollows) return;
    const std::string settings = settingsQuery(world);
    if (settings == settingsInAddress) return;
    settingsInAddress = settings;
    EM_ASM(
        {
            if (Module.onSettingsChanged) Module.onSettingsChanged(UTF8ToString($0));
        },
        settings.c_str());
}
}  // namespace

// In a page the window is the page, as large as the browser shows it; it follows the page's
// size from then on.
Vec2 firstWindowSize() {
    return {static_cast<float>(EM_ASM_INT({ return window.innerWidth; })),
            static_cast<float>(EM_ASM_INT({ return window.innerHeight; }))};
}

// The page knows its screen: a phone's finger is a coarse pointer. A desktop browser starts
// with the keys (and its touch controls hidden) until the first click or touch.
InputDevice deviceBeforeAnyInput() {
    return EM_ASM_INT({ return matchMedia("(pointer: coarse)").matches ? 1 : 0; }) != 0
               ? InputDevice::Touch
               : InputDevice::Keys;
}

// The page's hook shows the text over the page with a way back to the menu.
EM_JS(void, callGameErrorHook, (const char* text), {
    if (Module.onGameError) Module.onGameError(UTF8ToString(text));
});

void showOnPage(const std::string& text) {
    callGameErrorHook(text.c_str());
}

std::string windowLogFile() {
    return {};
}

namespace {
/// The browser's frame callback. What a turn throws would escape into the browser as a bare
/// number: the loop stops and the player reads why instead.
void turnInPage(void* game) {
    auto* play = static_cast<WindowPlay*>(game);
    play->setPageCovered(
        EM_ASM_INT({ return Module.turnCardShown && Module.turnCardShown() ? 1 : 0; }) != 0);
    exchangeWithPage(play->world(), !play->watchingReplay());
    try {
        if (play->turn()) return;
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        reportStop(std::string("The game stopped: ") + e.what());
        return;
    }
    play->finish();
    emscripten_cancel_main_loop();
    // The page has nothing to close: it shows its own ending card.
    EM_ASM({
        if (Module.onGameOver) Module.onGameOver();
    });
}
}  // namespace

void driveLoop(std::unique_ptr<WindowPlay> play) {
    // The page keeps the game for as long as it is open.
    static std::unique_ptr<WindowPlay> running;
    running = std::move(play);
    emscripten_set_main_loop_arg(turnInPage, running.get(), 0, true);
}
#else
namespace {
// While the game is paused (window hidden or unfocused) the loop checks back this often, in ms.
constexpr Uint32 kPausedPollMs = 50;
}  // namespace

void showOnPage(const std::string& /*text*/) {}

std::string windowLogFile() {
    return (std::filesystem::temp_directory_path() / "tolvaren.log").string();
}

// The window opens at 720p; players resize it or go fullscreen.
Vec2 firstWindowSize() {
    return {1280.0f, 720.0f};
}

// A desktop with a touch screen (SDL lists one once the window is open) starts with its
// on-screen controls and their wording; any other starts with the keys.
InputDevice deviceBeforeAnyInput() {
    return SDL_GetNumTouchDevices() > 0 ? InputDevice::Touch : InputDevice::Keys;
}

void driveLoop(std::unique_ptr<WindowPlay> play) {
    while (play->turn())
        if (play->paused()) SDL_Delay(kPausedPollMs);
    play->finish();
}
#endif
