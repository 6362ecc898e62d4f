// The screen-recording layer: record the game's picture, pause and resume, stop, and share the
// recording; metadata for the shared video, thumbnails and playing the last recording back.
// The renderer feeds it frames as a render::FrameReader and the sound system its mix as an
// audio::MixReader. One process-wide back end serves every
// caller; its notices (ready for recording, upload completed, thumbnail ready) are handed over
// on the main thread by Update, never inside the call that caused them. With no back end
// installed the game is told recording is not possible.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MixReader.h"
#include "platform/render/FrameReader.h"

namespace render {
class Texture;
}

namespace recording {

struct Thumbnail {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
};

struct Listener {
    std::function<void(bool enabled)> readyForRecording;
    std::function<void(int videoId)> uploadCompleted;
    std::function<void(const Thumbnail&)> thumbnailReady;
};

class ScreenRecorder : public render::FrameReader, public audio::MixReader {
public:
    ~ScreenRecorder() override = default;

    // Replaces the handlers of the notices. The ready notice is raised again for a new listener.
    void SetListener(Listener listener);

    virtual void StartRecording() = 0;
    virtual void PauseRecording() = 0;
    virtual void ResumeRecording() = 0;
    virtual void StopRecording() = 0;
    virtual bool IsRecording() const = 0;  // started and not stopped, paused or not
    virtual bool IsPaused() const = 0;
    // Metadata of the video the next share sends.
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
    void SetMetadata(const std::string& key, float value);
    // Offers the last recording for sharing; `uploadCompleted` follows when it is shared.
    virtual void ShowShareDialog() = 0;
    // Asks for a picture of the recording; `thumbnailReady` follows.
    virtual void TakeThumbnail() = 0;
    // Where the next thumbnail is drawn too; a texture that is not RGBA8 is refused (false).
    virtual bool SetThumbnailTexture(render::Texture* texture) = 0;
    virtual void PlayLastRecording() = 0;

    // Once a frame on the main thread: the back end's own work, then the notices raised since.
    void Update();

    bool WantsFrame(std::int64_t&) override { return false; }
    void TakeFrame(std::int64_t, const std::uint8_t*, int, int, std::ptrdiff_t) override {}
    void MixFormat(int) override {}
    void TakeMix(const float*, int) override {}

protected:
    virtual void Advance() {}
    void RaiseReady(bool enabled);
    void RaiseUploadCompleted(int videoId);
    void RaiseThumbnail(Thumbnail thumbnail);

private:
    struct Notice {
        enum Kind { ready, upload, thumbnail } kind;
        bool enabled = false;
        int videoId = 0;
        Thumbnail picture;
    };
    Listener listener_;
    std::vector<Notice> notices_;
    bool readyKnown_ = false;
    bool ready_ = false;
};

void SetBackend(std::unique_ptr<ScreenRecorder> backend);
// The installed back end; without one, a back end that reports recording impossible.
ScreenRecorder& Backend();
void Update();

}  // namespace recording
