// One video file written with FFmpeg's libraries: RGBA frames in, scaled and converted to
// YUV 4:2:0, encoded and muxed. H.264 (libx264) in MP4 when Debian's libavcodec has it, else VP9
// or VP8 in WebM, else MPEG-4 part 2 in MP4. The game's sound goes with it as an AAC track
// (FFmpeg's own encoder) in MP4, its time counted in samples. Not thread-safe: the recorder's
// worker owns it.
// Also the remux that copies a finished file under a new name with metadata, unchanged.
// Built into the video module only (VideoModule.h): the game itself does not link FFmpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/recording/VideoModule.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace recording {

// The best encoder this machine's libavcodec has; empty `encoder` when none of them.
VideoCodecChoice PickVideoCodec();

class VideoEncoder final : public VideoFile {
public:
    VideoEncoder() = default;
    ~VideoEncoder() override;
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool Open(const std::string& path, const VideoCodecChoice& codec, int width, int height,
              int framesPerSecond, int soundRate, std::string& error, std::string* soundNote) override;
    bool isOpen() const override { return format_ != nullptr; }
    bool hasSound() const override { return soundCodec_ != nullptr; }
    bool Write(const std::uint8_t* rgba, int width, int height, std::ptrdiff_t stride, std::int64_t pts,
               std::string& error) override;
    bool WriteSound(const float* samples, std::size_t count, std::string& error) override;
    bool Finish(std::string& error) override;

private:
    bool OpenSound(int rate, std::string& note);
    bool EncodeSound(int count, std::string& error);
    bool Drain(AVCodecContext* codec, AVStream* stream, bool flushing, std::string& error);
    void Close();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    bool headerWritten_ = false;
    AVCodecContext* soundCodec_ = nullptr;
    AVStream* soundStream_ = nullptr;
    AVFrame* soundFrame_ = nullptr;
    std::vector<float> soundWaiting_;  // less than one encoder frame's worth
    std::int64_t soundPts_ = 0;        // samples sent to the encoder
};

// Copies the streams of `source` into `target` unchanged, with `metadata` as the file's tags.
bool RemuxWithMetadata(const std::string& source, const std::string& target,
                       const std::map<std::string, std::string>& metadata, std::string& error);

}  // namespace recording
