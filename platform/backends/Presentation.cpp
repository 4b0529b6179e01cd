/*
 * Assembles the animation, camera and render modules of a World, drawing either to a window or to
 * offscreen pictures saved as PNG files. addPresentation() comes first, because a render module is
 * built on the content assets reached through the animation module. For screenshots, beforeFrame()
 * decides whether a frame is due and asks for the drawing, and afterFrame() saves the result.
 */
#include "platform/backends/Presentation.hpp"

#include <cstdio>
#include <memory>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/backends/SdlRenderer.hpp"
#include "platform/backends/Window.hpp"
#include "platform/camera/CameraModule.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderPartReaders.hpp"

namespace {
ContentAssets& contentOf(World& world) {
    auto* animation = world.module<AnimationModule>();
    if (animation == nullptr || animation->assets() == nullptr)
        throw std::logic_error("addPresentation must run before a renderer is added");
    return *animation->assets();
}
}  // namespace

void addPresentation(World& world, const std::filesystem::path& contentFolder) {
    registerRenderPartReaders();
    world.addModule(std::make_unique<AnimationModule>(contentFolder));
    world.addModule(std::make_unique<CameraModule>());
}

RenderModule& addWindowRendering(World& world, Window& window) {
    auto& module =
        world.addModule(std::make_unique<RenderModule>(window.renderer(), contentOf(world)));
    module.setDrawEveryFrame(true);
    module.setPixelsPerScreenUnit(window.pixelsPerScreenUnit());
    return module;
}

// An `every` of zero or less becomes 1, which keeps the modulo in beforeFrame() from dividing by
// zero.
HeadlessScreenshots::HeadlessScreenshots(World& world, std::filesystem::path folder, int every,
                                         int width, int height)
    : folder_(std::move(folder)), every_(every > 0 ? every : 1) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_)) {
        devLog("screenshots: cannot make the folder " + folder_.string() + ": " + ec.message());
        // No render module is added here: ready_ stays false, so no frame becomes due and the null
        // module_ is not touched.
        return;
    }
    module_ = &world.addModule(std::make_unique<RenderModule>(
        std::make_unique<OffscreenRenderer>(width, height), contentOf(world)));
    ready_ = true;
}

void HeadlessScreenshots::beforeFrame(long frame, bool last) {
    // With `every` at 60 and a run of 130 frames, frames 60, 120 and 130 are due.
    due_ = ready_ && (frame % every_ == 0 || last);
    if (due_) module_->drawNextFrame();
}

bool HeadlessScreenshots::afterFrame(long frame) {
    if (!due_) return true;
    // Cleared before saving, so a failed write is not repeated by another call.
    due_ = false;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06ld.png", frame);
    // The cast relies on the constructor having built this module around an OffscreenRenderer.
    const auto& picture = static_cast<const OffscreenRenderer&>(module_->renderer());
    if (!picture.savePng(folder_ / name)) return false;
    ++written_;
    return true;
}
