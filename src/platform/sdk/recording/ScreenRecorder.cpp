/*
 * Holds what every back end shares: a queue of notices and the one slot in which the process keeps
 * its recorder. The Raise methods only append to the queue; Update lets the back end advance
 * first, then hands the queued notices to the listener in the order they were raised. The free
 * functions go to the installed recorder, or to one that does nothing when the slot is empty.
 */
#include "platform/sdk/recording/ScreenRecorder.h"

#include <cstdio>

namespace recording {
namespace {

class NoRecorder final : public ScreenRecorder {
public:
    // Queued at construction, so the first Update already reports that recording is not possible.
    NoRecorder() { RaiseReady(false); }
    void StartRecording() override {}
    void PauseRecording() override {}
    void ResumeRecording() override {}
    void StopRecording() override {}
    bool IsRecording() const override { return false; }
    bool IsPaused() const override { return false; }
    void SetMetadata(const std::string&, const std::string&) override {}
    void ShowShareDialog() override {}
    void TakeThumbnail() override {}
    bool SetThumbnailTexture(render::Texture*) override { return false; }
    void PlayLastRecording() override {}
};

std::unique_ptr<ScreenRecorder>& Installed() {
    static std::unique_ptr<ScreenRecorder> backend;
    return backend;
}

}  // namespace

void ScreenRecorder::SetListener(Listener listener) {
    listener_ = std::move(listener);
    if (readyKnown_) notices_.push_back({Notice::ready, ready_});
}

// "%g" keeps six significant digits: 0.5 becomes "0.5", but 1234567 becomes "1.23457e+06".
void ScreenRecorder::SetMetadata(const std::string& key, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    SetMetadata(key, std::string(text));
}

void ScreenRecorder::RaiseReady(bool enabled) {
    readyKnown_ = true;
    ready_ = enabled;
    notices_.push_back({Notice::ready, enabled});
}

void ScreenRecorder::RaiseUploadCompleted(int videoId) {
    notices_.push_back({Notice::upload, false, videoId});
}

void ScreenRecorder::RaiseThumbnail(Thumbnail thumbnail) {
    notices_.push_back({Notice::thumbnail, false, 0, std::move(thumbnail)});
}

void ScreenRecorder::Update() {
    Advance();
    if (notices_.empty()) return;
    std::vector<Notice> notices;
    // Emptied before any handler runs: a notice raised by a handler lands in the fresh queue for
    // the next Update, and the vector being walked never changes.
    notices.swap(notices_);
    // A copy: a handler may set a new listener.
    const Listener listener = listener_;
    for (const Notice& n : notices) {
        switch (n.kind) {
            case Notice::ready:
                if (listener.readyForRecording) listener.readyForRecording(n.enabled);
                break;
            case Notice::upload:
                if (listener.uploadCompleted) listener.uploadCompleted(n.videoId);
                break;
            case Notice::thumbnail:
                if (listener.thumbnailReady) listener.thumbnailReady(n.picture);
                break;
        }
    }
}

void SetBackend(std::unique_ptr<ScreenRecorder> backend) {
    Installed() = std::move(backend);
}

ScreenRecorder& Backend() {
    static NoRecorder none;
    if (Installed()) return *Installed();
    return none;
}

void Update() {
    Backend().Update();
}

}  // namespace recording
