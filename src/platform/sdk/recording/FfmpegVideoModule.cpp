// The video module's one entry point: the object the game reaches FFmpeg through.
#include "platform/sdk/recording/VideoEncoder.h"
#include "platform/sdk/recording/VideoModule.h"

namespace recording {
namespace {

class FfmpegVideoModule final : public VideoModule {
public:
    VideoCodecChoice PickVideoCodec() override { return recording::PickVideoCodec(); }
    VideoFile* NewFile() override { return new VideoEncoder; }
    bool RemuxWithMetadata(const std::string& source, const std::string& target,
                           const std::map<std::string, std::string>& metadata, std::string& error) override {
        return recording::RemuxWithMetadata(source, target, metadata, error);
    }
};

}  // namespace
}  // namespace recording

// A game built against another interface gets nothing rather than an object it would misread.
extern "C" __attribute__((visibility("default"))) recording::VideoModule* KdVideoModule(
    int interfaceVersion) {
    static recording::FfmpegVideoModule module;
    return interfaceVersion == recording::kVideoModuleVersion ? &module : nullptr;
}
