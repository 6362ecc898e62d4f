/*
 * Logs the calls a test makes on the recorder and moves two flags, recording and paused, as a real
 * one would.
 */
#include "platform/sdk/recording/ScriptedRecorder.h"

#include "platform/render/Texture.h"

namespace recording {

void ScriptedRecorder::StartRecording() {
    calls_.push_back("start");
    // The call is logged even when refused; the flags stay untouched and the refusal reaches the
    // listener at the next Update.
    if (refuseStarts_) {
        RaiseReady(false);
        return;
    }
    recording_ = true;
    paused_ = false;
}

void ScriptedRecorder::PauseRecording() {
    calls_.push_back("pause");
    if (recording_) paused_ = true;
}

void ScriptedRecorder::ResumeRecording() {
    calls_.push_back("resume");
    paused_ = false;
}

void ScriptedRecorder::StopRecording() {
    calls_.push_back("stop");
    recording_ = paused_ = false;
}

void ScriptedRecorder::SetMetadata(const std::string& key, const std::string& value) {
    calls_.push_back("metadata " + key + "=" + value);
    metadata_[key] = value;
}

bool ScriptedRecorder::SetThumbnailTexture(render::Texture* texture) {
    // A refused texture leaves no log entry; null passes.
    if (texture && texture->format() != render::TextureFormat::rgba8) return false;
    calls_.push_back("thumbnail texture");
    return true;
}

}  // namespace recording
