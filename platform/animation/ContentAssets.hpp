#pragma once
// The run's one cache of content files that the engine reads as data: sprite sheets and
// animator controllers. Paths are always relative to the content folder; anything that could
// leave it (absolute paths, "..") is refused before a file is touched.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/SpriteSheet.hpp"

struct AnimatorController;

class ContentAssets {
  public:
    explicit ContentAssets(std::filesystem::path contentFolder);

    /// Why a content-relative path is refused (empty, absolute, a ".." part, a backslash or a
    /// control character), or nothing when it is acceptable. The same rules as level data's.
    [[nodiscard]] static std::optional<std::string> pathFault(std::string_view relative);
    /// Why a content-relative path may not be read: pathFault's, or a link on the way that
    /// leads outside the content folder.
    [[nodiscard]] std::optional<std::string> fileFault(std::string_view relative) const;
    /// The file on disk; precondition: fileFault(relative) is empty.
    [[nodiscard]] std::filesystem::path resolve(std::string_view relative) const;
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    /// A sheet by path: "x.json" (Aseprite-style) or "x.png" (one frame, the whole image).
    /// Loaded once; a sheet that cannot be used is null, and its faults are logged once.
    /// Pass `faults` to receive them instead (the checker and part readers do).
    const SpriteSheet* sheet(std::string_view path, std::vector<std::string>* faults = nullptr);
    /// An animator controller under the content folder, loaded once, null on faults (as sheet).
    std::shared_ptr<const AnimatorController> controller(
        std::string_view path, std::vector<std::string>* faults = nullptr);

    /// The largest picture side in pixels: every renderer takes it, phones' included, and a
    /// decoded picture stays within 64 MB.
    static constexpr int kMaxPictureSide = 4096;

    /// Why a picture file may not be decoded (no PNG, or larger than kMaxPictureSide on a
    /// side, read from its header), or nothing.
    [[nodiscard]] static std::optional<std::string> pictureFault(const std::filesystem::path& file);

    /// How many times each content-relative file was opened here: sheets, their pictures'
    /// headers and controllers are each opened once per run, however many scenes use them.
    [[nodiscard]] const std::map<std::string, int, std::less<>>& reads() const { return reads_; }

  private:
    std::optional<SpriteSheet> loadSheet(const std::string& path, std::vector<std::string>& faults);
    std::optional<nlohmann::json> readJson(const std::string& relative,
                                           std::vector<std::string>& faults);
    static std::optional<std::string> sizeFault(const std::optional<std::pair<int, int>>& size);
    /// The picture's size from its header, within kMaxPictureSide; nothing (and a fault) else.
    std::optional<std::pair<int, int>> pictureSize(const std::string& relative,
                                                   std::vector<std::string>& faults);

    std::filesystem::path folder_;
    std::map<std::string, std::optional<SpriteSheet>, std::less<>> sheets_;
    std::map<std::string, std::vector<std::string>, std::less<>> sheetFaults_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::vector<std::string>, std::less<>> controllerFaults_;
    std::map<std::string, int, std::less<>> reads_;
};

/// Reads a PNG's width and height from its header; nothing if the file is no PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);
