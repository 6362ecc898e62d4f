/*
 * Records picture and sound into a video file, leaving the encoding to one worker thread. The
 * recording calls keep the state and the clock and queue jobs (Begin, Frame, Sound, Finish,
 * Share), which Run takes in order; results come back in a list that Advance empties. Pixel
 * buffers come from a fixed pool and return to it after encoding, so a slow encoder costs frames
 * instead of making the caller wait. mutex_ guards jobs, results, free buffers and the last frame;
 * soundMutex_ guards the samples TakeMix gathers.
 */
#include "platform/sdk/recording/DesktopRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/device/OpenAddress.h"
#include "platform/engine/LayerLog.h"
#include "platform/render/Texture.h"

namespace recording {
namespace {

// A stamp names the recording session and the frame's number in it, so a frame still on its
// way from an earlier recording is told apart.
constexpr int kSessionShift = 40;

// The worker's niceness, the lowest there is: the run's threads (and the GL driver's) always
// go first, the encoder has the time they leave over.
constexpr int kWorkerNice = 19;

// Sound gathered between two frames is normally a frame's worth; a main thread that stalls this
// long loses what comes after, and the video's clock puts silence in its place.
constexpr double kMostSoundHeld = 10;

// A variable that is set but empty counts as unset, here and in the folder lookups below.
std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path DefaultWorkFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::filesystem::path base = cache && *cache ? std::filesystem::path(cache) : Home() / ".cache";
    return base / "kestrovan-dash" / "recordings";
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

}  // namespace

// Tries the environment variable, then the desktop's settings file, then Videos under the home
// folder.
std::filesystem::path DefaultVideosFolder() {
    if (const char* videos = std::getenv("XDG_VIDEOS_DIR"); videos && *videos) return videos;
    // The desktop's own setting: XDG_VIDEOS_DIR="$HOME/Videos" in user-dirs.dirs.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        (config && *config ? std::filesystem::path(config) : Home() / ".config") / "user-dirs.dirs";
    // A missing file only leaves the stream failed: the loop does not run and the fallback at the
    // end applies.
    std::ifstream in(dirs);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_VIDEOS_DIR=\"";
        // The size test keeps the key's own opening quote from passing as the closing one when a
        // line ends right after it.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // 5 is the length of "$HOME": with a home of /h, "$HOME/Clips" becomes "/h/Clips".
        if (value.rfind("$HOME", 0) == 0) value = Home().string() + value.substr(5);
        // A relative path is passed over and the search goes on.
        if (!value.empty() && value[0] == '/') return value;
    }
    return Home() / "Videos";
}

DesktopRecorder::DesktopRecorder(Options options) : options_(std::move(options)) {
    if (options_.workFolder.empty()) options_.workFolder = DefaultWorkFolder();
    if (options_.videosFolder.empty()) options_.videosFolder = DefaultVideosFolder();
    if (options_.framesPerSecond <= 0) options_.framesPerSecond = 30;
    if (options_.frameBuffers < 1) options_.frameBuffers = 1;
    // Frames travel as indexes into this pool. An index is in freeBuffers_, held by TakeFrame, or
    // in a queued or running Frame job, and whoever holds it may touch its pixels without the
    // lock.
    buffers_.resize(std::size_t(options_.frameBuffers));
    for (int i = 0; i < options_.frameBuffers; ++i)
        freeBuffers_.push_back(i);
    // Only whether the module is there is known at start; it is loaded, and its encoders asked
    // for, when the player first records.
    const std::vector<std::filesystem::path> places =
        options_.videoModule.empty() ? VideoModulePlaces() : std::vector{options_.videoModule};
    moduleFile_ = FindVideoModule(places);
    const bool ready = !moduleFile_.empty();
    if (!ready) {
        std::string looked;
        for (const std::filesystem::path& place : places)
            looked += (looked.empty() ? "" : ", ") + place.string();
        LogLine(
            "recording is off: the video module %s is missing (looked for %s; it is built and installed "
            "with the game)",
            kVideoModuleFileName,
            looked.empty() ? "nothing: the game's own folder is unknown" : looked.c_str());
    }
    // A missing file counts as a failed load, so LoadModule gives up at once.
    moduleFailed_ = !ready;
    // The worker runs even without a module: ShowShareDialog still queues a job, and the worker
    // answers it with a failure.
    worker_ = std::thread([this] { Run(); });
    RaiseReady(ready);
}

// Tries only once: both a loaded module and a failure are remembered.
bool DesktopRecorder::LoadModule() {
    if (module_) return true;
    if (moduleFailed_) return false;
    std::string error;
    VideoModule* module = LoadVideoModule(moduleFile_, error);
    const VideoCodecChoice codec = module ? module->PickVideoCodec() : VideoCodecChoice{};
    if (!module) {
        LogLine("recording is off: %s", error.c_str());
    } else if (codec.encoder.empty()) {
        LogLine(
            "this libavcodec has none of the libx264, libvpx-vp9, libvpx or mpeg4 encoders; recording is "
            "off");
    } else {
        // Set before the first Begin is queued; the lock taken in Queue makes both fields visible
        // to the worker.
        module_ = module;
        codec_ = codec;
        return true;
    }
    moduleFailed_ = true;
    // Takes back the readiness the constructor announced when it found the file.
    RaiseReady(false);
    return false;
}

// Asking for the codec loads the module, so a failed load can be announced from here too.
const VideoCodecChoice& DesktopRecorder::codec() {
    LoadModule();
    return codec_;
}

DesktopRecorder::~DesktopRecorder() {
    // Comes before stopping_ is set, so the Finish job is already queued. Run leaves its loop only
    // when no jobs remain, so the join waits until the file is finished.
    if (IsRecording()) StopRecording();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

double DesktopRecorder::Now() const {
    if (options_.clock) return options_.clock();
    // The steady clock does not jump when the system time is changed, so neither does the video's
    // time.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Started at 100, paused from 110 to 115 and asked at 120, this gives 120 - 100 - 5 = 15. During a
// pause the end is fixed at pausedAt_, so the value stands still.
double DesktopRecorder::RecordedSeconds() const {
    const double end = state_ == State::paused ? pausedAt_ : Now();
    return end - startedAt_ - pausedFor_;
}

void DesktopRecorder::StartRecording() {
    if (!LoadModule()) return;
    if (IsRecording()) StopRecording();
    // With a new number, frames still on their way from the previous recording fail the check in
    // TakeFrame.
    ++session_;
    state_ = State::recording;
    startedAt_ = Now();
    pausedFor_ = 0;
    // Below the first frame number, 0, so that frame is wanted.
    lastPts_ = -1;
    // The rate is fixed for the whole recording; a later change of mixRate_ counts from the next
    // start.
    soundRate_ = mixRate_;
    soundSent_ = 0;
    soundHeld_.clear();
    const std::string name = options_.folderName + " " + std::to_string(session_) + codec_.extension;
    Queue(Begin{options_.workFolder / name, session_, soundRate_});
    Hear(true);
}

void DesktopRecorder::PauseRecording() {
    if (state_ != State::recording) return;
    Hear(false);
    // Must run while state_ is still recording: once paused, RecordedSeconds measures up to
    // pausedAt_, which is not set yet.
    PassSoundOn(true);
    pausedAt_ = Now();
    state_ = State::paused;
}

void DesktopRecorder::ResumeRecording() {
    if (state_ != State::paused) return;
    // Only finished pauses are added up; RecordedSeconds covers the current one by itself.
    pausedFor_ += Now() - pausedAt_;
    state_ = State::recording;
    Hear(true);
}

void DesktopRecorder::StopRecording() {
    if (!IsRecording()) return;
    // A paused recording had its sound settled in PauseRecording, and gathered none since.
    if (state_ == State::recording) {
        Hear(false);
        PassSoundOn(true);
    }
    state_ = State::idle;
    Queue(Finish{});
}

void DesktopRecorder::TakeMix(const float* samples, int count) {
    // The flag is tested before the lock, so the mixer pays almost nothing while no recording
    // listens.
    if (count <= 0 || !hearing_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(soundMutex_);
    // Tested before the block is added, so heard_ may pass the limit by up to one block.
    if (heard_.size() >= heardLimit_) return;
    heard_.insert(heard_.end(), samples, samples + count);
}

void DesktopRecorder::Hear(bool on) {
    // A rate of 0 means a recording without sound; PassSoundOn returns early for it as well.
    on = on && soundRate_ > 0;
    if (on) {
        std::lock_guard lock(soundMutex_);
        // Drops what was left from before, so it cannot slip into the part that starts now. At a
        // rate of 48000 the limit is 480000 samples.
        heard_.clear();
        heardLimit_ = std::size_t(kMostSoundHeld * soundRate_);
    }
    // Stored last: a mixer thread that sees the flag on finds the buffer cleared and the limit
    // set.
    hearing_.store(on, std::memory_order_release);
}

void DesktopRecorder::PassSoundOn(bool toTheClock) {
    if (soundRate_ <= 0) return;
    // What the mixer gathered since the last frame; it goes on into an empty vector made here,
    // so its own thread seldom allocates.
    std::vector<float> fresh;
    // Room for a quarter of a second, 12000 samples at 48000, allocated before the lock so the
    // mixer does not wait for it.
    fresh.reserve(std::size_t(soundRate_ / 4));
    {
        std::lock_guard lock(soundMutex_);
        fresh.swap(heard_);
    }
    soundHeld_.insert(soundHeld_.end(), fresh.begin(), fresh.end());
    // The track follows the video's clock. The mix comes in blocks a little ahead or behind: no
    // more than the clock is sent, the rest is held for the next frame. A mix that stopped is
    // made up with silence, one that ran fast loses its oldest samples; at a pause and at the end
    // the two meet exactly, so the sound neither runs on past the picture nor carries an offset
    // into the next part.
    const std::int64_t clock = std::llround(RecordedSeconds() * soundRate_);
    // Take a clock of 48000, a slack of 4800 and 40000 samples sent. With 3000 held, have is
    // 43000, below 43200, so 5000 zeros go in front and 8000 are sent. With 9000 held, have is
    // 49000, within the slack: 8000 are sent and 1000 wait. With 14000 held, have is 54000, over
    // 52800, so the oldest 1200 are cut first.
    const std::int64_t slack = toTheClock ? 0 : std::llround(options_.soundSlackSeconds * soundRate_);
    const std::int64_t have = soundSent_ + std::int64_t(soundHeld_.size());
    if (have < clock - slack) soundHeld_.insert(soundHeld_.begin(), std::size_t(clock - have), 0.0f);
    if (have > clock + slack)
        soundHeld_.erase(soundHeld_.begin(), soundHeld_.begin() + std::ptrdiff_t(have - clock - slack));
    // Capped by what is held: a mix that lags within the slack sends less than the clock asks for
    // and catches up later.
    const std::size_t due =
        std::size_t(std::clamp<std::int64_t>(clock - soundSent_, 0, std::int64_t(soundHeld_.size())));
    if (due == 0) return;
    std::vector<float> samples(soundHeld_.begin(), soundHeld_.begin() + std::ptrdiff_t(due));
    soundHeld_.erase(soundHeld_.begin(), soundHeld_.begin() + std::ptrdiff_t(due));
    if (toTheClock) soundHeld_.clear();
    soundSent_ += std::int64_t(due);
    Queue(Sound{std::move(samples)});
}

void DesktopRecorder::ShowShareDialog() {
    // The desktop's sharing is a copy under the videos folder; a recording still running is
    // finished first, as a phone's sharing dialog would.
    if (IsRecording()) StopRecording();
    std::map<std::string, std::string> tags = metadata_;
    // emplace leaves a title that is already in the metadata as it is.
    if (auto name = tags.find("name"); name != tags.end()) tags.emplace("title", name->second);
    // Jobs run in order, so the Finish queued above has set finished_ before this one reads it.
    Queue(Share{ShareTarget(), std::move(tags)});
}

std::filesystem::path DesktopRecorder::ShareTarget() const {
    const std::filesystem::path folder = options_.videosFolder / options_.folderName;
    const std::string base = options_.folderName + " " + LocalStamp();
    std::filesystem::path target = folder / (base + codec_.extension);
    // The first name has no number; if it is taken, " (2)" is tried, then " (3)" and so on.
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = folder / (base + " (" + std::to_string(n) + ")" + codec_.extension);
    return target;
}

// Only leaves a request; Advance serves it once an encoded frame is there.
void DesktopRecorder::TakeThumbnail() {
    thumbnailWanted_ = true;
}

bool DesktopRecorder::SetThumbnailTexture(render::Texture* texture) {
    // Advance writes rgba8 pixels into the texture, so other formats are refused. The pointer is
    // only borrowed: pass null before the texture is destroyed.
    if (texture && texture->format() != render::TextureFormat::rgba8) return false;
    thumbnailTexture_ = texture;
    return true;
}

void DesktopRecorder::PlayLastRecording() {
    // The shared copy is preferred to the file in the work folder.
    const std::filesystem::path& file = lastShared_.empty() ? lastRecording_ : lastShared_;
    if (file.empty()) {
        LogLine("nothing has been recorded yet");
        return;
    }
    device::OpenLocalFile(std::filesystem::absolute(file).string());
}

bool DesktopRecorder::WantsFrame(std::int64_t& stamp) {
    if (state_ != State::recording) return false;
    // At 30 frames a second, 0.05 s gives 1.5 and so frame 1; asked again at 0.06 s, 1.8 is frame
    // 1 once more and is refused. A slow game skips numbers, so the video keeps its timing.
    const std::int64_t pts = std::int64_t(RecordedSeconds() * options_.framesPerSecond);
    if (pts <= lastPts_) return false;
    lastPts_ = pts;
    // Session 3 and frame 5 give 3 * 2^40 + 5; TakeFrame takes the two apart again.
    stamp = (std::int64_t(session_) << kSessionShift) | pts;
    return true;
}

void DesktopRecorder::TakeFrame(std::int64_t stamp, const std::uint8_t* rgba, int width, int height,
                                std::ptrdiff_t stride) {
    // A paused recording still accepts frames, since one stamped before the pause may arrive
    // during it.
    if (state_ == State::idle || (stamp >> kSessionShift) != session_ || width <= 0 || height <= 0) return;
    int buffer = -1;
    {
        std::lock_guard lock(mutex_);
        if (!freeBuffers_.empty()) {
            buffer = freeBuffers_.back();
            freeBuffers_.pop_back();
        }
    }
    // Each buffer is still waiting for the worker, so the frame is given up rather than holding
    // the caller.
    if (buffer < 0) {
        ++dropped_;
        return;
    }
    std::vector<std::uint8_t>& pixels = buffers_[std::size_t(buffer)];
    const std::size_t row = std::size_t(width) * 4;
    pixels.resize(row * std::size_t(height));
    // Copied row by row to shed any padding: the pool holds rows of exactly width * 4 bytes, the
    // stride the encoder is given later. Being signed, `stride` may also be negative when `rgba`
    // points at the last row in memory.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * std::size_t(y), rgba + stride * y, row);
    // The mask keeps the low 40 bits, the frame number within the session.
    Queue(Frame{buffer, width, height, stamp & ((std::int64_t(1) << kSessionShift) - 1)});
}

void DesktopRecorder::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void DesktopRecorder::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: a job being worked on has already left it, and busy_ stands
    // for that one.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DesktopRecorder::Advance() {
    if (state_ == State::recording) PassSoundOn(false);
    std::vector<Result> results;
    Thumbnail thumbnail;
    {
        std::lock_guard lock(mutex_);
        // Only the exchange happens under the lock. The callbacks below run without it, so they
        // may call methods that queue jobs and take the same lock.
        results.swap(results_);
        // The request stays open until some frame has been through the worker.
        if (thumbnailWanted_ && !lastFrame_.empty()) {
            thumbnailWanted_ = false;
            thumbnail = {lastWidth_, lastHeight_, lastFrame_};
        }
    }
    for (const Result& r : results) {
        switch (r.kind) {
            case Result::finished:
                lastRecording_ = r.file;
                break;
            case Result::shared:
                lastShared_ = r.file;
                LogLine("saved the recording as %s", r.file.c_str());
                if (options_.revealShared)
                    device::OpenLocalFile(std::filesystem::absolute(r.file.parent_path()).string());
                RaiseUploadCompleted(r.videoId);
                break;
            case Result::failed:
            case Result::note:
                LogLine("%s", r.error.c_str());
                break;
        }
    }
    if (!thumbnail.rgba.empty()) {
        if (thumbnailTexture_)
            thumbnailTexture_->Assign(thumbnail.width, thumbnail.height, render::TextureFormat::rgba8,
                                      thumbnail.rgba.data());
        // Comes after the texture is filled, because the move gives the pixels away.
        RaiseThumbnail(std::move(thumbnail));
    }
}

void DesktopRecorder::Run() {
    // Linux keeps a niceness for each thread; the encoder's own threads, made from this one when
    // a file opens, take it on.
    if (::setpriority(PRIO_PROCESS, id_t(::gettid()), kWorkerNice) != 0)
        LogLine("the recorder's worker keeps the game's priority (setpriority failed)");
    // Held whenever the loop looks at the queue, and released only by the wait and around the job
    // itself.
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, and everything asked for is done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The job runs unlocked, so the game can queue more meanwhile; the Do functions take the
        // lock themselves when they hand back results.
        lock.unlock();
        std::visit([this](auto& j) { Do(j); }, job);
        lock.lock();
        busy_ = false;
        // Wakes WaitUntilIdle, whose condition needs both the empty queue and busy_ cleared above.
        if (jobs_.empty()) idle_.notify_all();
    }
}

void DesktopRecorder::Do(Begin& job) {
    std::string error;
    if (!encoder_) encoder_.reset(module_->NewFile());
    // Closes a file that is still open before the encoder is used for the next one; an error here
    // is not reported.
    if (encoder_->isOpen()) encoder_->Finish(error);
    file_ = job.file;
    // A failure belongs to one recording: while it is set, later Frame and Sound jobs write
    // nothing, and the next Begin clears it.
    failed_ = false;
    encoderSoundRate_ = job.soundRate;
    earlySound_.clear();
    // The folder is made on the first recording, not at every start of the game.
    std::error_code fsError;
    std::filesystem::create_directories(file_.parent_path(), fsError);
    if (fsError) {
        failed_ = true;
        std::lock_guard lock(mutex_);
        results_.push_back(
            {Result::failed, file_,
             "cannot make the folder " + file_.parent_path().string() + ": " + fsError.message()});
    }
}

void DesktopRecorder::Do(Frame& job) {
    std::string error;
    const std::vector<std::uint8_t>& pixels = buffers_[std::size_t(job.buffer)];
    std::string note;
    if (!failed_ && !file_.empty()) {
        // The file is opened by the first frame, because only then is the picture size known.
        // Sound that came earlier was held in earlySound_ and goes in straight after the opening.
        if (!encoder_->isOpen()) {
            if (!encoder_->Open(file_.string(), codec_, job.width, job.height, options_.framesPerSecond,
                                encoderSoundRate_, error, &note) ||
                !encoder_->WriteSound(earlySound_.data(), earlySound_.size(), error))
                failed_ = true;
            earlySound_ = {};
        }
        if (!failed_ && !encoder_->Write(pixels.data(), job.width, job.height, std::ptrdiff_t(job.width) * 4,
                                         job.pts, error))
            failed_ = true;
    }
    std::lock_guard lock(mutex_);
    if (!note.empty()) results_.push_back({Result::note, file_, note});
    // `error` is new for each job, so frames that follow a failure find it empty and the failure
    // is reported once.
    if (failed_ && !error.empty()) results_.push_back({Result::failed, file_, "recording stopped: " + error});
    // The frame just encoded becomes the thumbnail's; its old buffer goes back to the pool.
    std::swap(buffers_[std::size_t(job.buffer)], lastFrame_);
    lastWidth_ = job.width;
    lastHeight_ = job.height;
    freeBuffers_.push_back(job.buffer);
}

void DesktopRecorder::Do(Sound& job) {
    if (failed_ || file_.empty()) return;
    // No frame has opened the file yet; the samples wait for the first one.
    if (!EncoderOpen()) {
        earlySound_.insert(earlySound_.end(), job.samples.begin(), job.samples.end());
        return;
    }
    std::string error;
    if (encoder_->WriteSound(job.samples.data(), job.samples.size(), error)) return;
    failed_ = true;
    std::lock_guard lock(mutex_);
    results_.push_back({Result::failed, file_, "recording stopped: " + error});
}

void DesktopRecorder::Do(Finish&) {
    std::string error;
    Result result{Result::finished, file_};
    // The text stays empty when the recording had already failed, since that failure was reported
    // then; the test below drops such a result.
    if (!EncoderOpen()) {
        result = {Result::failed, file_,
                  failed_ ? "" : "nothing was recorded (no frame reached the recorder)"};
    } else if (!encoder_->Finish(error)) {
        result = {Result::failed, file_, "the recording could not be finished: " + error};
    } else {
        // Share copies this file, so a recording that fails leaves the last good one to be shared.
        finished_ = file_;
    }
    // An empty path makes Frame and Sound jobs that come before the next Begin do nothing to the
    // encoder.
    file_.clear();
    if (result.kind == Result::failed && result.error.empty()) return;
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
}

void DesktopRecorder::Do(Share& job) {
    Result result{Result::shared, job.target, {}, 0};
    std::error_code fsError;
    std::string error;
    // The folder test below goes by the error code, because create_directories also returns false
    // for a folder that already exists.
    if (finished_.empty()) {
        result = {Result::failed, {}, "nothing to share: no recording has been finished"};
    } else if (std::filesystem::create_directories(job.target.parent_path(), fsError), fsError) {
        result = {Result::failed,
                  {},
                  "cannot make the folder " + job.target.parent_path().string() + ": " + fsError.message()};
    } else if (!module_->RemuxWithMetadata(finished_.string(), job.target.string(), job.metadata, error)) {
        // Removes whatever the failed copy left behind; an error from the removal itself is
        // ignored.
        std::filesystem::remove(job.target, fsError);
        result = {Result::failed, {}, "the recording could not be saved: " + error};
    } else {
        // Only a saved copy uses up an id; Advance passes it on with the completed upload.
        result.videoId = nextVideoId_++;
    }
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
}

}  // namespace recording
