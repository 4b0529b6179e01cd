#pragma once
// A clip's file, read once: what it is, how long it plays and why it cannot be used. Reading it
// needs no sound device, so a headless run knows its clips' faults and lengths as a window does.

#include <memory>
#include <string>

struct ClipFile {
    /// Why the clip cannot be used (a refused path, a WAV whose header claims more than the file
    /// holds, a file that does not decode); empty when it can.
    std::string fault;
    /// How long it plays once, in seconds.
    double seconds = 0.0;
    /// Ogg Vorbis (else WAV): a song of it can be decoded piece by piece as it plays.
    bool vorbis = false;
    /// The file as it lies in the content folder.
    std::shared_ptr<const std::string> bytes;
};

/// Reads and checks the clip at the content-relative `path`; paths that leave the content folder
/// are refused unread.
ClipFile readClipFile(const std::string& contentRoot, const std::string& path);
