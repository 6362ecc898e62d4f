// The video module: everything that touches FFmpeg's libraries (the encoder, the choice of codec,
// the remux with metadata) lives in kestrovan-video.so, loaded the first time the player records.
// Most players never record, and FFmpeg's libraries (libavcodec and the codecs it pulls in) cost
// the game several megabytes of resident memory from the start when they are linked into it.
//
// The module exports one C function, `KdVideoModule`, that takes the interface version the game
// was built with and hands back the module's object, or null when its version differs. The
// classes below are the whole interface: plain virtual calls, the same compiler on both sides.
// A change to them that a module built earlier would misread raises kVideoModuleVersion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace recording {

inline constexpr int kVideoModuleVersion = 1;
inline constexpr const char* kVideoModuleFileName = "kestrovan-video.so";
inline constexpr const char* kVideoModuleFactory = "KdVideoModule";

struct VideoCodecChoice {
    std::string encoder;    // FFmpeg's name: libx264, libvpx-vp9, libvpx, mpeg4
    std::string extension;  // of the file: .mp4, .webm
};

// One video file being written. Not thread-safe: the recorder's worker owns it.
class VideoFile {
public:
    virtual ~VideoFile() = default;  // a file still open is finished

    // Opens `path` for a `width` x `height` video at `framesPerSecond` (odd sizes are rounded
    // down to even, as 4:2:0 needs), with a mono sound track at `soundRate` when that is not 0.
    // False with `error` when it cannot. A file that cannot carry the sound (WebM here, or no AAC
    // encoder) is opened without it and `soundNote` says why.
    virtual bool Open(const std::string& path, const VideoCodecChoice& codec, int width, int height,
                      int framesPerSecond, int soundRate, std::string& error, std::string* soundNote) = 0;
    virtual bool isOpen() const = 0;
    virtual bool hasSound() const = 0;
    // One frame shown from frame number `pts` on (pts only grows); rows as render::FrameReader
    // gives them. A frame of another size is scaled to the video's.
    virtual bool Write(const std::uint8_t* rgba, int width, int height, std::ptrdiff_t stride,
                       std::int64_t pts, std::string& error) = 0;
    // The next mono samples of the sound track, heard from the last one written on. Nothing
    // when the file has no sound.
    virtual bool WriteSound(const float* samples, std::size_t count, std::string& error) = 0;
    // Flushes the encoders and writes the file's index. The file then plays.
    virtual bool Finish(std::string& error) = 0;
};

class VideoModule {
public:
    // The best encoder this machine's libavcodec has; empty `encoder` when none of them.
    virtual VideoCodecChoice PickVideoCodec() = 0;
    // A new file, not yet open; the caller owns it and deletes it before the module goes.
    virtual VideoFile* NewFile() = 0;
    // Copies the streams of `source` into `target` unchanged, with `metadata` as the file's tags.
    virtual bool RemuxWithMetadata(const std::string& source, const std::string& target,
                                   const std::map<std::string, std::string>& metadata,
                                   std::string& error) = 0;

protected:
    ~VideoModule() = default;  // the module keeps its one object for as long as it is loaded
};

using VideoModuleFactoryFunction = VideoModule* (*)(int interfaceVersion);

// Where the module is looked for, in order: the running program's own folder (the build tree,
// and an install that keeps it beside the game), then the installed library folder next to it
// (`<program folder>/../lib/kestrovan-dash`). Never the working folder or a path from the
// environment: a file put there would run with the player's rights.
std::vector<std::filesystem::path> VideoModulePlaces();

// The first of `places` that exists; empty when none does.
std::filesystem::path FindVideoModule(const std::vector<std::filesystem::path>& places);

// Loads the module at `file` (once per file; it stays loaded for the rest of the game, as
// FFmpeg's libraries are not made to be unloaded). Null with `error`, one line saying what is
// wrong, when the file cannot be loaded, has no factory or is of another interface version.
VideoModule* LoadVideoModule(const std::filesystem::path& file, std::string& error);

}  // namespace recording
