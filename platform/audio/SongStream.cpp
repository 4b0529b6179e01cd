/*
 * Decodes an Ogg Vorbis song held in memory piece by piece, as the mixer asks for sound. fill()
 * has decodeMore() push pieces into an SDL audio stream, which turns them into 16-bit stereo at
 * the mixer's rate, until enough bytes wait there, then copies them out. ended_ means no more
 * pieces will come; finished_ follows once the converter is empty too, and is atomic so that
 * another thread can read it.
 */
#include "platform/audio/SongStream.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {
using Source = SongStream::Source;

size_t readBytes(void* into, size_t size, size_t count, void* from) {
    auto& s = *static_cast<Source*>(from);
    // Only whole items are copied, as fread does: with 10 bytes left, a request for 5 items of 4
    // bytes gives n = 2 and moves the position by 8. Size 0 must not reach the division.
    const std::size_t n = size == 0 ? 0 : std::min(count, (s.bytes->size() - s.at) / size);
    std::memcpy(into, s.bytes->data() + s.at, n * size);
    s.at += n * size;
    return n;
}

int seekBytes(void* from, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<Source*>(from);
    const auto size = static_cast<ogg_int64_t>(s.bytes->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(s.at) : size;
    if (base + offset < 0 || base + offset > size) return -1;
    s.at = static_cast<std::size_t>(base + offset);
    return 0;
}

long tellBytes(void* from) {
    return static_cast<long>(static_cast<Source*>(from)->at);
}

// No close callback: the bytes belong to the caller, so ov_clear() has nothing to close.
const ov_callbacks kFromMemory{readBytes, seekBytes, nullptr, tellBytes};

/// Opens the file for decoding; `source` must outlive `file`.
bool openVorbis(Source& source, OggVorbis_File& file, std::string& fault) {
    const int result = ov_open_callbacks(&source, &file, nullptr, 0, kFromMemory);
    if (result == 0) return true;
    fault = result == OV_ENOTVORBIS ? "not a WAV or Ogg Vorbis file"
                                    : "its Ogg Vorbis headers do not decode";
    return false;
}

// Decoded bytes asked of the decoder at a time, about a mixing buffer's worth of a mono song.
constexpr int kPieceBytes = 4096;
constexpr int kSpeakers = 2;
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
}  // namespace

std::optional<double> vorbisSeconds(const std::string& bytes, std::string& fault) {
    Source source{&bytes};
    OggVorbis_File file;
    if (!openVorbis(source, file, fault)) return std::nullopt;
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    if (seconds >= 0) return seconds;
    fault = "its length cannot be read";
    return std::nullopt;
}

SongStream::SongStream(std::shared_ptr<const std::string> bytes, int rate, bool loop)
    : bytes_(std::move(bytes)), source_{bytes_.get()}, loop_(loop) {
    std::string fault;
    open_ = openVorbis(source_, file_, fault);
    const vorbis_info* info = open_ ? ov_info(&file_, -1) : nullptr;
    if (info != nullptr)
        convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                      static_cast<int>(info->rate), AUDIO_S16SYS, kSpeakers, rate);
    // Without a converter, whether the file did not open or SDL failed, the song counts as ended
    // from the start and fill() gives only silence.
    ended_ = convert_ == nullptr;
    finished_.store(ended_);
}

SongStream::~SongStream() {
    if (convert_ != nullptr) SDL_FreeAudioStream(convert_);
    if (open_) ov_clear(&file_);
}

bool SongStream::decodeMore() {
    char piece[kPieceBytes];
    int section = 0;
    const long got = ov_read(&file_, piece, kPieceBytes, kBigEndian, 2, 1, &section);
    if (got > 0) {
        soundedSinceStart_ = true;
        return SDL_AudioStreamPut(convert_, piece, static_cast<int>(got)) == 0;
    }
    if (got == OV_HOLE) return true;  // a damaged page: the decoder goes on after it
    // The end: a looping song goes on from its first sample, seamlessly (unless it has none).
    if (got == 0 && loop_ && soundedSinceStart_ && ov_pcm_seek(&file_, 0) == 0) {
        // Cleared at the rewind, so a pass that decodes nothing ends the song; otherwise fill()
        // would loop forever on a file without samples.
        soundedSinceStart_ = false;
        return true;
    }
    // The converter holds back some samples while resampling; flushing releases the song's tail.
    SDL_AudioStreamFlush(convert_);
    return false;
}

void SongStream::fill(void* out, int bytes) {
    while (!ended_ && SDL_AudioStreamAvailable(convert_) < bytes) ended_ = !decodeMore();
    const int got = convert_ != nullptr ? std::max(SDL_AudioStreamGet(convert_, out, bytes), 0) : 0;
    // If 4096 bytes are asked for and 3000 come, the last 1096 are zeroed; a converter error
    // counts as 0 bytes.
    std::memset(static_cast<char*>(out) + got, 0, static_cast<std::size_t>(bytes - got));
    if (ended_ && (convert_ == nullptr || SDL_AudioStreamAvailable(convert_) == 0))
        finished_.store(true);
}
