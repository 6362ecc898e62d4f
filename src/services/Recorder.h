// The game's wrapper over the screen recorder: the main page records a run and offers it for
// sharing, and the share-video buttons ask whether a recording exists. Every operation is
// refused (false) until the recorder has said recording is possible, and each says whether it
// acted.
//
// What the pages call:
//   record button        Recorder::Instance && Recorder::Instance->StartRecord()  (keep the
//                        not-recording look when it answers false)
//   stop-record button   StopRecord()
//   upload-video button  ShareRecord()
//   pause dialog         PauseRecord() on opening, ResumeRecord() on resuming
//   share-video buttons  shown while HasVideoToShare(); their click is ShareRecord()
#pragma once

#include "platform/engine/Behaviour.h"

namespace render {
class Texture;
}

class Recorder : public engine::BehaviourT<Recorder> {
public:
    static inline Recorder* Instance = nullptr;

    bool isEnable = false;          // the recorder has said recording is possible
    bool isAvailableVideo = false;  // a recording was started and not yet uploaded

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool StartRecord();
    bool PauseRecord();
    bool ResumeRecord();
    bool StopRecord();
    bool ShareRecord();
    bool TakeThumbnail();
    bool PlayRecord();
    // A texture the recorder cannot draw into (not RGBA8) is refused.
    void SetThumbnail(render::Texture* texture);

    // Whether the share-video buttons have something to share.
    bool HasVideoToShare() const { return isEnable && isAvailableVideo; }

    // The recorder's notices.
    void OnReadyForRecording(bool enabled);
    void OnUploadCompleted(int videoId);
};
