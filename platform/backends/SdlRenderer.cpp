/*
 * Draws triangles, pictures and text through an SDL renderer, on screen or into a picture in
 * memory. Triangles gather in one batch while texture and blend mode stay the same; the batch is
 * drawn when either changes, before a line of text, in flush() and in endFrame(), so things land
 * on the target in the order they were asked for. A frame runs from beginFrame(), which clears the
 * target and sets the clip, to endFrame(). Pictures and rendered text lines are cached as textures
 * the renderer owns. The offscreen renderer may copy a plain quad itself instead of batching it.
 */
#include "platform/backends/SdlRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/Log.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/backends/SoftwareSprites.hpp"

namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Text sizes outside this range (pixels) are clamped: smaller is unreadable, larger wastes memory.
constexpr int kMinTextPixels = 4;
constexpr int kMaxTextPixels = 400;
// Distance between the centres of two lines of text, in multiples of the font size.
constexpr float kLineSpacing = 1.2f;
// Rendered text lines kept; past this the cache starts over (changing texts such as a timer
// would otherwise grow it without end).
constexpr std::size_t kMaxTextLines = 512;

// The clamp comes first because a value outside 0..255 would wrap in a Uint8. 0.5 gives 127.5,
// which rounds to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color sdlColor(Rgba c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// SDL2_ttf counts TTF_Init calls; every renderer holds one and gives it back with TTF_Quit.
void acquireTtf() {
    if (TTF_Init() != 0) devLog(std::string("text: cannot start SDL2_ttf: ") + TTF_GetError());
}
}  // namespace

// Triangles waiting to be drawn with one texture and one blend mode. The indices count from the
// start of this vertex list, not from that of the call that added them.
struct SdlRenderer::Batch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool owns)
    : renderer_(renderer), ownsRenderer_(owns), batch_(std::make_unique<Batch>()) {
    // Checked before TTF_Init: a constructor that throws runs no destructor, so a TTF_Init made
    // earlier would never be matched by its TTF_Quit.
    if (renderer_ == nullptr)
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    snapToPixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    acquireTtf();
}

SdlRenderer::~SdlRenderer() {
    // Order matters: textures go before the renderer, which would destroy them itself, and fonts
    // are closed before TTF_Quit may shut the library down.
    dropTextLines();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    for (SDL_Texture* t : textures_)
        if (t != nullptr) SDL_DestroyTexture(t);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    TTF_Quit();
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::beginFrame(Rgba background) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const ScreenRect box = view();
    const SDL_Color bg = sdlColor(background);
    // Most screens have no bars: one pass over the target then, not two.
    const Vec2 size = outputSize();
    // With a 1920 x 1080 target and a 1440 x 1080 view there are bars: the whole target is cleared
    // to black, then the view is filled with the background. When both sizes match, the clear
    // alone paints the background.
    const bool bars = box.w < size.x || box.h < size.y;
    const SDL_Color clear = bars ? SDL_Color{0, 0, 0, 255} : bg;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        const SDL_FRect rect{box.x, box.y, box.w, box.h};
        SDL_RenderFillRectF(renderer_, &rect);
    }
    // Nothing of the world spills into the bars.
    const SDL_Rect clip{static_cast<int>(box.x), static_cast<int>(box.y),
                        static_cast<int>(std::ceil(box.w)), static_cast<int>(std::ceil(box.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::endFrame() {
    // The last batch is drawn while the clip still holds. The clip is then lifted, or the next
    // beginFrame() could not fill a view that had grown past it.
    drawBatch();
    SDL_RenderSetClipRect(renderer_, nullptr);
    present();
}

// Ids are positions in textures_ plus one, so the first picture gets id 1 and lies at index 0,
// while 0 means no picture. A failure is stored as 0 too, so a bad file is tried and logged once,
// not at every request.
TextureId SdlRenderer::texture(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (const auto it = texturesByPath_.find(key); it != texturesByPath_.end()) return it->second;
    if (auto fault = ContentAssets::pictureFault(file)) {
        devLog("picture " + key + " is not loaded: " + *fault);
        return texturesByPath_[key] = 0;
    }
    TextureId id = 0;
    if (SDL_Surface* surface = IMG_Load(key.c_str())) {
        if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface)) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures_.push_back(t);
            id = static_cast<TextureId>(textures_.size());
            // The surface is freed right after this call, so an override that wants its pixels
            // later must copy them.
            pictureLoaded(id, *t, *surface);
        }
        SDL_FreeSurface(surface);
    }
    if (id == 0) devLog("picture " + key + " cannot be loaded: " + IMG_GetError());
    texturesByPath_[key] = id;
    return id;
}

Vec2 SdlRenderer::textureSize(TextureId texture) const {
    if (texture <= 0 || texture > static_cast<TextureId>(textures_.size())) return {0, 0};
    int w = 0, h = 0;
    SDL_QueryTexture(textures_[static_cast<std::size_t>(texture - 1)], nullptr, nullptr, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// An id that names no picture gives null, with which SDL draws the triangles in their plain vertex
// colours.
SDL_Texture* SdlRenderer::sdlTexture(TextureId texture) const {
    return texture > 0 && texture <= static_cast<TextureId>(textures_.size())
               ? textures_[static_cast<std::size_t>(texture - 1)]
               : nullptr;
}

SDL_Vertex SdlRenderer::sdlVertex(const Vertex& x) const {
    // SDL's software renderer draws triangle pairs that form an axis-aligned rectangle as a
    // rectangle with truncated corners, which leaves one-pixel gaps between neighbours (a
    // trail moving sideways). Whole-pixel corners close them; hardware keeps sub-pixels.
    const Vec2 p =
        snapToPixels_ ? Vec2{std::round(x.position.x), std::round(x.position.y)} : x.position;
    return SDL_Vertex{{p.x, p.y}, sdlColor(x.color), {x.uv.x, x.uv.y}};
}

void SdlRenderer::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                TextureId texture, Blend blend) {
    if (vertices.empty() || indices.empty()) return;
    if (blend == Blend::Alpha && drawsQuad(texture, vertices, indices)) return;
    SDL_Texture* t = sdlTexture(texture);
    const SDL_BlendMode mode = blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // What is waiting must be drawn with its old texture and mode before they are replaced below.
    if (t != batch_->texture || mode != batch_->mode) drawBatch();
    batch_->texture = t;
    batch_->mode = mode;
    // Indices are shifted past the vertices already waiting: with 4 in the batch, 0, 1, 2 become
    // 4, 5, 6.
    const int first = static_cast<int>(batch_->vertices.size());
    for (const Vertex& x : vertices) batch_->vertices.push_back(sdlVertex(x));
    for (const int i : indices) batch_->indices.push_back(first + i);
}

// Drawing the batch only queues commands in SDL; SDL_RenderFlush carries them out. Code that
// touches the target's pixels directly needs both steps.
void SdlRenderer::flush() {
    drawBatch();
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::drawBatch() {
    if (batch_->indices.empty()) return;
    // SDL_RenderGeometry takes the blend mode from the texture when there is one and from the
    // renderer when there is none, so both are set.
    if (batch_->texture != nullptr) SDL_SetTextureBlendMode(batch_->texture, batch_->mode);
    SDL_SetRenderDrawBlendMode(renderer_, batch_->mode);
    SDL_RenderGeometry(renderer_, batch_->texture, batch_->vertices.data(),
                       static_cast<int>(batch_->vertices.size()), batch_->indices.data(),
                       static_cast<int>(batch_->indices.size()));
    batch_->vertices.clear();
    batch_->indices.clear();
}

TTF_Font* SdlRenderer::font(int pixelHeight) {
    if (const auto it = fonts_.find(pixelHeight); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(kFontFile, pixelHeight);
    // A failed open is not stored, so later text tries again, but the flag keeps the log to one
    // message.
    if (f == nullptr && !fontMissingLogged_) {
        fontMissingLogged_ = true;
        devLog(std::string("text: cannot open ") + kFontFile +
               " (install fonts-dejavu-core): " + TTF_GetError());
    }
    if (f != nullptr) fonts_[pixelHeight] = f;
    return f;
}

// The cached line for this text and size, rendered on first use, or null when it cannot be. The
// pointer holds only until a later call empties the full cache, so use it before asking for
// another line.
const SdlRenderer::TextLine* SdlRenderer::line(std::string_view text, int pixelHeight) {
    auto key = std::pair{std::string(text), pixelHeight};
    if (const auto it = lines_.find(key); it != lines_.end()) return &it->second;
    TTF_Font* f = font(pixelHeight);
    if (f == nullptr) return nullptr;
    // Rendered white, so that drawLine() can tint the same texture to whatever colour is asked for
    // and the cache needs no colour in its key.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(f, key.first.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return nullptr;
    TextLine made{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (made.texture == nullptr) return nullptr;
    // Emptied before the new line goes in, so the line being returned survives: after 512 stored
    // lines the next new one starts a cache of 1.
    if (lines_.size() >= kMaxTextLines) dropTextLines();
    return &lines_.emplace(std::move(key), made).first->second;
}

void SdlRenderer::dropTextLines() {
    for (auto& [key, l] : lines_) SDL_DestroyTexture(l.texture);
    lines_.clear();
}

// Fills lines greedily, word by word: if "aa bb" fits the width and "aa bb cc" does not, the row
// becomes "aa bb" and "cc". Runs of spaces shrink to one space, and spaces at the row's ends are
// dropped.
void SdlRenderer::wrapRow(std::string_view row, int px, float width,
                          std::vector<std::string>& lines) {
    TTF_Font* f = font(px);
    const auto fits = [&](const std::string& candidate) {
        int w = 0, h = 0;
        // With no font, or when measuring fails, everything counts as fitting and the row stays on
        // one line.
        return f == nullptr || TTF_SizeUTF8(f, candidate.c_str(), &w, &h) != 0 ||
               static_cast<float>(w) <= width;
    };
    std::string line;
    for (std::size_t start = 0; start <= row.size();) {
        std::size_t end = row.find(' ', start);
        if (end == std::string_view::npos) end = row.size();
        const std::string word(row.substr(start, end - start));
        start = end + 1;
        if (word.empty()) continue;
        std::string longer = line.empty() ? word : line + " " + word;
        // A word is moved down only if something stands before it. A single word wider than the
        // width therefore keeps a line of its own and sticks out, as words are not split.
        if (!line.empty() && !fits(longer)) {
            lines.push_back(std::move(line));
            longer = word;
        }
        line = std::move(longer);
    }
    // Pushed even when empty, so a blank row still takes up its height in the text.
    lines.push_back(std::move(line));
}

// Expects a finite height; drawText() and textSize() turn others away first. 18.5 gives 19, and
// 2.6 rounds to 3 and is raised to 4.
int SdlRenderer::textPixels(float pixelHeight) {
    return std::clamp(static_cast<int>(std::lround(pixelHeight)), kMinTextPixels, kMaxTextPixels);
}

std::vector<std::string> SdlRenderer::textLines(std::string_view text, int px, float wrapWidth) {
    // The font itself draws no line breaks: rows are split here, then wrapped.
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view row =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        // A width of 0 or less, or NaN, means no wrapping. A text ending in a line break yields an
        // empty last row.
        if (wrapWidth > 0.0f)
            wrapRow(row, px, wrapWidth, lines);
        else
            lines.emplace_back(row);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void SdlRenderer::drawText(std::string_view text, float pixelHeight, Rgba color, Vec2 centre,
                           float wrapWidth) {
    if (text.empty() || !std::isfinite(pixelHeight)) return;
    const int px = textPixels(pixelHeight);
    const std::vector<std::string> lines = textLines(text, px, wrapWidth);
    // Lines are stacked around the centre.
    const float rowHeight = static_cast<float>(px) * kLineSpacing;
    // Three lines at 20 pixels have a row height of 24, so their centres lie at -24, 0 and +24
    // from the given centre.
    float y = centre.y - rowHeight * static_cast<float>(lines.size() - 1) / 2;
    for (const std::string& line : lines) {
        drawLine(line, px, color, {centre.x, y});
        y += rowHeight;
    }
}

// Splits and rounds exactly as drawText() does, so the size matches what is drawn for the same
// arguments. Measuring renders the lines into the cache, where drawText() then finds them.
Vec2 SdlRenderer::textSize(std::string_view text, float pixelHeight, float wrapWidth) {
    if (text.empty() || !std::isfinite(pixelHeight)) return {0, 0};
    const int px = textPixels(pixelHeight);
    const std::vector<std::string> lines = textLines(text, px, wrapWidth);
    float widest = 0.0f;
    for (const std::string& row : lines)
        if (const TextLine* l = row.empty() ? nullptr : line(row, px))
            widest = std::max(widest, static_cast<float>(l->w));
    // Blank lines count towards the height: two lines at 20 pixels are 48 high even if one is
    // empty.
    return {widest, static_cast<float>(px) * kLineSpacing * static_cast<float>(lines.size())};
}

void SdlRenderer::drawLine(std::string_view text, int px, Rgba color, Vec2 centre) {
    if (text.empty()) return;
    const TextLine* l = line(text, px);
    if (l == nullptr) return;
    // Text bypasses the batch, so triangles asked for earlier are drawn now; otherwise they would
    // cover it.
    drawBatch();
    const SDL_Color c = sdlColor(color);
    SDL_SetTextureColorMod(l->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(l->texture, c.a);
    SDL_SetTextureBlendMode(l->texture, SDL_BLENDMODE_BLEND);
    const SDL_FRect dst{centre.x - static_cast<float>(l->w) / 2,
                        centre.y - static_cast<float>(l->h) / 2, static_cast<float>(l->w),
                        static_cast<float>(l->h)};
    SDL_RenderCopyF(renderer_, l->texture, nullptr, &dst);
}

// ---- offscreen ------------------------------------------------------------------------------

namespace {
SDL_Surface* makeSurface(int width, int height) {
    // A size of 0 or less becomes 1, so there is a pixel to draw on. pictureLoaded() and pixel()
    // rely on this 32-bit format.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        throw std::runtime_error(std::string("cannot create a picture: ") + SDL_GetError());
    return s;
}
}  // namespace

// SurfaceHolder has to be built first and destroyed last, since the software renderer draws into
// its surface. If no renderer can be made, the SdlRenderer constructor throws and SurfaceHolder
// still frees the surface.
OffscreenRenderer::OffscreenRenderer(int width, int height)
    : SurfaceHolder(makeSurface(width, height)),
      SdlRenderer(SDL_CreateSoftwareRenderer(surface), true) {}

OffscreenRenderer::~OffscreenRenderer() {
    for (auto& [id, picture] : pictures_) SDL_FreeSurface(picture);
}

void OffscreenRenderer::pictureLoaded(TextureId id, SDL_Texture& texture, SDL_Surface& picture) {
    // Kept only where the texture holds the very same pixels and SDL would take the nearest.
    Uint32 format = 0;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (picture.format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_QueryTexture(&texture, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32 || SDL_GetTextureScaleMode(&texture, &scale) != 0 ||
        scale != SDL_ScaleModeNearest)
        return;
    // A copy, because texture() frees the original. If copying fails, no entry is made and the
    // picture's quads go through SDL.
    if (SDL_Surface* copy = SDL_DuplicateSurface(&picture)) pictures_[id] = copy;
}

// Returns true once it has drawn the quad itself; false leaves it to the batch, so giving up is
// possible at any point before the copy. Only four-cornered shapes with a kept picture qualify.
bool OffscreenRenderer::drawsQuad(TextureId texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    const auto picture = pictures_.find(texture);
    if (vertices.size() != 4 || picture == pictures_.end()) return false;
    // Goes through sdlVertex() so the corners are snapped to the same whole pixels that the batch
    // would use.
    const std::array corners{sdlVertex(vertices[0]), sdlVertex(vertices[1]), sdlVertex(vertices[2]),
                             sdlVertex(vertices[3])};
    // SDL clips to its clip rectangle within the picture; a copy it would clip is left to it.
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect bounds = whole;
    if (SDL_RenderIsClipEnabled(sdl())) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(sdl(), &clip);
        // Nothing of the picture lies inside the clip, so the quad is left to SDL, which clips it
        // away.
        if (!SDL_IntersectRect(&clip, &whole, &bounds)) return false;
    }
    const auto copy =
        scaledCopyOf(corners, indices, picture->second->w, picture->second->h, bounds);
    if (!copy) return false;
    // What SDL was given before is in the picture first.
    flush();
    blendScaled(*picture->second, *copy, *surface);
    return true;
}

SurfaceHolder::~SurfaceHolder() {
    SDL_FreeSurface(surface);
}

// Writes what has reached the surface. Triangles still in the batch are missing from it, so call
// this after endFrame() or flush().
bool OffscreenRenderer::savePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(surface, file.string().c_str()) == 0) return true;
    devLog("screenshot " + file.string() + " cannot be written: " + IMG_GetError());
    return false;
}

// A position outside the picture gives four zeros, the same as a fully transparent black pixel.
std::tuple<int, int, int, int> OffscreenRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    // Rows are stepped by the pitch, their length in bytes, which may exceed the width times 4.
    // Within a row, x = 3 starts at byte 12.
    const auto* row = static_cast<const Uint8*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}
