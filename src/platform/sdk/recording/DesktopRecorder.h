// The desktop's screen recorder. The renderer offers it each finished frame (read back from
// the GL frame without a stall); it takes one at the video's frame rate, copies it into one of a
// few pooled buffers and hands it to a worker thread that encodes it with FFmpeg (through the
// video module, loaded when the first recording starts), so a run
// frame pays only for the copy. A frame that finds every buffer still waiting is dropped rather
// than held. The worker runs below the game's priority, so the encoder takes the time the run
// leaves over. The sound system's mix, the samples the player hears, is gathered as it is made
// and goes into the file as its sound track; its length is kept to the video's clock, so a mix
// that stalls (an unplugged device) leaves silence and picture and sound stay together.
// Stopping finishes the file on the worker. Sharing copies the last recording, with
// its metadata, under the player's videos folder and opens that folder; the copy is the
// "upload", and its end is the upload-completed notice.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/sdk/recording/ScreenRecorder.h"
#include "platform/sdk/recording/VideoModule.h"

namespace recording {

// XDG_VIDEOS_DIR, else the one named in ~/.config/user-dirs.dirs, else ~/Videos.
std::filesystem::path DefaultVideosFolder();

class DesktopRecorder final : public ScreenRecorder {
public:
    struct Options {
        std::filesystem::path workFolder;           // recordings before they are shared (default: the cache)
        std::filesystem::path videosFolder;         // default: DefaultVideosFolder()
        std::string folderName = "Kestrovan Dash";  // under the videos folder; also the files' prefix
        int framesPerSecond = 30;
        int frameBuffers = 4;  // frames that may wait for the worker at once
        // How far the sound may run ahead of or behind the video's clock before samples are
        // dropped or silence is put in: more than the sound device's own blocks.
        double soundSlackSeconds = 0.2;
        bool revealShared = true;       // open the folder of a shared video
        std::function<double()> clock;  // seconds, for the frames' times; default: a steady clock
        // The video module's file; default: the first of VideoModulePlaces() there is.
        std::filesystem::path videoModule;
    };

    explicit DesktopRecorder(Options options);
    DesktopRecorder() : DesktopRecorder(Options{}) {}
    // A recording still running is finished first, so its file plays.
    ~DesktopRecorder() override;

    void StartRecording() override;
    void PauseRecording() override;
    void ResumeRecording() override;
    void StopRecording() override;
    bool IsRecording() const override { return state_ != State::idle; }
    bool IsPaused() const override { return state_ == State::paused; }
    using ScreenRecorder::SetMetadata;
    void SetMetadata(const std::string& key, const std::string& value) override { metadata_[key] = value; }
    void ShowShareDialog() override;
    void TakeThumbnail() override;
    bool SetThumbnailTexture(render::Texture* texture) override;
    void PlayLastRecording() override;

    bool WantsFrame(std::int64_t& stamp) override;
    void TakeFrame(std::int64_t stamp, const std::uint8_t* rgba, int width, int height,
                   std::ptrdiff_t stride) override;
    void MixFormat(int sampleRate) override { mixRate_ = sampleRate; }
    void TakeMix(const float* samples, int count) override;

    // Waits until the worker has done everything asked of it so far (tests, and before quitting).
    void WaitUntilIdle();
    // The last finished recording and the last shared copy (empty until there is one).
    const std::filesystem::path& lastRecording() const { return lastRecording_; }
    const std::filesystem::path& lastShared() const { return lastShared_; }
    int droppedFrames() const { return dropped_; }
    // The sound track's rate in the recording under way or the last one (0: recorded silent).
    int soundRate() const { return soundRate_; }
    // The encoder recordings use; asking loads the video module when it is not yet (an empty
    // `encoder` when there is none).
    const VideoCodecChoice& codec();

protected:
    void Advance() override;

private:
    enum class State { idle, recording, paused };
    struct Begin {
        std::filesystem::path file;
        int session;
        int soundRate;
    };
    struct Sound {
        std::vector<float> samples;
    };
    struct Frame {
        int buffer, width, height;
        std::int64_t pts;
    };
    struct Finish {};
    struct Share {
        std::filesystem::path target;
        std::map<std::string, std::string> metadata;
    };
    using Job = std::variant<Begin, Frame, Sound, Finish, Share>;
    struct Result {
        enum Kind { finished, shared, failed, note } kind;
        std::filesystem::path file;
        std::string error;
        int videoId = 0;
    };

    bool LoadModule();
    bool EncoderOpen() const { return encoder_ && encoder_->isOpen(); }
    double Now() const;
    double RecordedSeconds() const;
    void Queue(Job job);
    void Run();
    void Do(Begin& job);
    void Do(Frame& job);
    void Do(Sound& job);
    void Do(Finish& job);
    void Do(Share& job);
    std::filesystem::path ShareTarget() const;
    void Hear(bool on);
    void PassSoundOn(bool toTheClock);

    Options options_;
    // The video module, loaded on the main thread before the first job that needs it is queued.
    std::filesystem::path moduleFile_;
    VideoModule* module_ = nullptr;
    bool moduleFailed_ = false;
    VideoCodecChoice codec_;
    // Main thread.
    State state_ = State::idle;
    int session_ = 0;
    double startedAt_ = 0, pausedAt_ = 0, pausedFor_ = 0;
    std::int64_t lastPts_ = -1;
    int dropped_ = 0;
    int mixRate_ = 0;               // of the mix as its reader was told
    int soundRate_ = 0;             // of this recording's sound track
    std::int64_t soundSent_ = 0;    // samples of this recording handed to the worker
    std::vector<float> soundHeld_;  // heard, and ahead of the video's clock
    std::map<std::string, std::string> metadata_;
    std::filesystem::path lastRecording_, lastShared_;
    render::Texture* thumbnailTexture_ = nullptr;
    bool thumbnailWanted_ = false;
    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<std::vector<std::uint8_t>> buffers_;
    std::vector<int> freeBuffers_;
    std::vector<Result> results_;
    std::vector<std::uint8_t> lastFrame_;  // the last frame encoded, for thumbnails
    int lastWidth_ = 0, lastHeight_ = 0;
    // Shared with the mixer's thread, under soundMutex_.
    std::mutex soundMutex_;
    std::atomic<bool> hearing_{false};
    std::vector<float> heard_;
    std::size_t heardLimit_ = 0;
    // Worker only.
    std::unique_ptr<VideoFile> encoder_;
    int encoderSoundRate_ = 0;
    std::vector<float> earlySound_;  // heard before the first frame opened the file
    std::filesystem::path file_, finished_;
    bool failed_ = false;
    int nextVideoId_ = 1;  // of the shares that landed
    std::thread worker_;
};

}  // namespace recording
