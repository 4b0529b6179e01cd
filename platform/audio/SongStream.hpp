#pragma once
// A song decoded piece by piece as the mixer asks for it, instead of whole at its start: the
// menu's 46 s would be 9 MB of samples, and decoding them the most of the menu's load.

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

struct _SDL_AudioStream;

/// Seconds an Ogg Vorbis file plays (read from its headers and last page, nothing decoded);
/// nothing, with the reason in `fault`, when it is not one.
std::optional<double> vorbisSeconds(const std::string& bytes, std::string& fault);

class SongStream {
  public:
    /// Plays `bytes` (an Ogg Vorbis file) as signed 16-bit stereo at `rate` Hz, over and over
    /// when `loop`, else once.
    SongStream(std::shared_ptr<const std::string> bytes, int rate, bool loop);
    ~SongStream();
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    /// The mixer's thread: the next `bytes` of the song into `out`, silence past its end.
    void fill(void* out, int bytes);
    /// A song played once has given its last sample.
    [[nodiscard]] bool finished() const { return finished_.load(); }

    /// The file in memory as the decoder reads it.
    struct Source {
        const std::string* bytes;
        std::size_t at = 0;
    };

  private:
    /// Decodes the next piece into the converter; false at the end of a song played once.
    bool decodeMore();

    std::shared_ptr<const std::string> bytes_;
    Source source_;
    OggVorbis_File file_{};
    bool open_ = false;
    bool loop_;
    bool ended_ = false;
    bool soundedSinceStart_ = false;
    _SDL_AudioStream* convert_ = nullptr;
    std::atomic<bool> finished_{false};
};
