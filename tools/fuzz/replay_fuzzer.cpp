// libFuzzer entry: any bytes as an input replay. The reader must refuse bad text with a line
// number, never crash or take memory out of proportion to the text; what it accepts then plays
// a few frames through the input module, as a headless run does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/replay/Replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        devlog::setStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<Replay> replay = parseReplay(text, error);
    if (!replay) return 0;
    (void)replay->lastFrame();
    World world;
    Input& input = world.addModule(std::make_unique<Input>(Input::defaultBindings()));
    input.setSource(std::make_unique<ReplaySource>(*replay));
    for (int frame = 0; frame < 8; ++frame) world.runFrame(1.0f / 60.0f);
    return 0;
}
