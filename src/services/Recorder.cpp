/*
 * Passes the pages' recording requests to the screen recorder and keeps the two flags that decide
 * what is offered. Start registers a listener, and its ready notice sets isEnable, which the
 * operations test first. StartRecord raises isAvailableVideo and the upload notice lowers it, so a
 * stopped recording stays shareable until then.
 */
#include "services/Recorder.h"

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/engine/LayerLog.h"
#include "platform/sdk/recording/ScreenRecorder.h"

namespace {
recording::ScreenRecorder& Sdk() {
    return recording::Backend();
}
}  // namespace

void Recorder::Awake() {
    Instance = this;
}

void Recorder::Start() {
    recording::Listener listener;
    listener.readyForRecording = [this](bool enabled) { OnReadyForRecording(enabled); };
    listener.uploadCompleted = [this](int videoId) { OnUploadCompleted(videoId); };
    // Both callbacks hold this object's address, so OnDestroy has to replace the listener before
    // the object goes.
    Sdk().SetListener(std::move(listener));
}

void Recorder::OnDestroy() {
    // If a later Recorder has taken over Instance, the pointer and the listener are left to it.
    if (Instance != this) return;
    Instance = nullptr;
    Sdk().SetListener({});
}

bool Recorder::StartRecord() {
    if (!isEnable) return false;
    Sdk().StartRecording();
    // A recorder that finds at its first start that it cannot record (its encoder would not
    // load) stays idle and says so with its ready notice; the button keeps its look.
    if (!Sdk().IsRecording()) return false;
    isAvailableVideo = true;
    return true;
}

bool Recorder::PauseRecord() {
    // Pausing twice answers false, so a caller can tell whether its own call did the pausing.
    if (!isEnable || !Sdk().IsRecording() || Sdk().IsPaused()) return false;
    Sdk().PauseRecording();
    return true;
}

bool Recorder::ResumeRecord() {
    if (!isEnable || !Sdk().IsPaused()) return false;
    Sdk().ResumeRecording();
    return true;
}

bool Recorder::StopRecord() {
    if (!isEnable || !Sdk().IsRecording()) return false;
    Sdk().StopRecording();
    return true;
}

bool Recorder::ShareRecord() {
    if (!isEnable) return false;
    // The title and score are handed over before the dialog opens, and are those of the moment of
    // sharing.
    Sdk().SetMetadata("name", AllLanguages::notifiTitle[Modules::indexLanguage]);
    Sdk().SetMetadata("score", Modules::totalScore);
    Sdk().ShowShareDialog();
    return true;
}

bool Recorder::TakeThumbnail() {
    if (!isEnable) return false;
    Sdk().TakeThumbnail();
    return true;
}

bool Recorder::PlayRecord() {
    if (!isEnable) return false;
    Sdk().PlayLastRecording();
    return true;
}

void Recorder::SetThumbnail(render::Texture* texture) {
    if (!isEnable) return;
    if (!Sdk().SetThumbnailTexture(texture))
        engine::Log("Recorder: the thumbnail texture is not RGBA8; refused");
}

void Recorder::OnReadyForRecording(bool enabled) {
    isEnable = enabled;
}

void Recorder::OnUploadCompleted(int) {
    isAvailableVideo = false;
}
