// A back end for tests: it records nothing but keeps the state a recorder would (recording,
// paused), counts every call and keeps the metadata; the test says when recording becomes
// possible and when an upload completes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/recording/ScreenRecorder.h"

namespace recording {

class ScriptedRecorder final : public ScreenRecorder {
public:
    // The notices reach the listener at the next Update.
    void ReportReady(bool enabled) { RaiseReady(enabled); }
    void CompleteUpload(int videoId) { RaiseUploadCompleted(videoId); }
    // From now on a start is turned down, as a recorder does whose encoder would not load: it
    // stays idle and says recording is not possible.
    void RefuseStarts() { refuseStarts_ = true; }

    void StartRecording() override;
    void PauseRecording() override;
    void ResumeRecording() override;
    void StopRecording() override;
    bool IsRecording() const override { return recording_; }
    bool IsPaused() const override { return paused_; }
    using ScreenRecorder::SetMetadata;
    void SetMetadata(const std::string& key, const std::string& value) override;
    void ShowShareDialog() override { calls_.push_back("share"); }
    void TakeThumbnail() override { calls_.push_back("thumbnail"); }
    bool SetThumbnailTexture(render::Texture* texture) override;
    void PlayLastRecording() override { calls_.push_back("play"); }

    // Every call that reached the recorder, in order ("start", "pause", "metadata name=..." ...).
    const std::vector<std::string>& calls() const { return calls_; }
    const std::map<std::string, std::string>& metadata() const { return metadata_; }

private:
    bool recording_ = false;
    bool paused_ = false;
    bool refuseStarts_ = false;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> metadata_;
};

}  // namespace recording
