#pragma once
// Wiring of the presentation pieces into a World for the executable's run modes.

#include <filesystem>
#include <string>

class World;
class Window;
class RenderModule;

/// Adds the modules every run needs, in frame order: animation with the run's one content cache
/// (stage 7), then follow cameras (stage 8); registers the presentation part readers. Call
/// before loading a scene, so the readers can check the files level data names.
void addPresentation(World& world, const std::filesystem::path& contentFolder);

/// Adds a render module drawing every frame into `window` (which must outlive the world's
/// frames). Precondition: addPresentation ran.
RenderModule& addWindowRendering(World& world, Window& window);

/// The headless run's screenshots: frames drawn into an offscreen picture and written as
/// DIR/frame_000060.png every `every` frames, and the last frame.
class HeadlessScreenshots {
  public:
    /// Creates `folder` if needed and adds an offscreen render module drawing `width` x
    /// `height` pixels to `world`. Precondition: addPresentation ran; `every` > 0, sizes > 0.
    /// Check ready() before use.
    HeadlessScreenshots(World& world, std::filesystem::path folder, int every, int width,
                        int height);
    /// False (with a log line) when the folder cannot be made.
    [[nodiscard]] bool ready() const { return ready_; }

    /// Before frame `frame` (counted from 1): asks for a drawing when that frame is due.
    void beforeFrame(long frame, bool last);
    /// After it: writes the picture when one was due. False when writing failed.
    bool afterFrame(long frame);
    [[nodiscard]] long written() const { return written_; }

  private:
    RenderModule* module_ = nullptr;
    std::filesystem::path folder_;
    int every_;
    bool ready_ = false;
    bool due_ = false;
    long written_ = 0;
};
