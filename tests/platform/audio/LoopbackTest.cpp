// Channels on a real OpenAL mixer, rendered into memory by the loopback device: what is measured
// here is what a player would hear, with no sound card and no clock involved.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "SoundMeasure.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Clip.h"
#include "platform/audio/MixReader.h"

namespace {

using audio::AudioSystem;
using audio::Channel;
using audio::Clip;

constexpr int kRate = 44100;

std::shared_ptr<const Clip> Sine(double hz, double seconds, float amplitude = 0.5f) {
    std::vector<float> samples(std::size_t(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
    }
    return Clip::Create("sine", kRate, std::move(samples));
}

AudioSystem::Options Loopback(int maxVoices = 64) {
    return {.mode = AudioSystem::Mode::loopback, .loopbackSampleRate = kRate, .maxVoices = maxVoices};
}

std::vector<float> Render(AudioSystem& system, double seconds) {
    std::vector<float> out(std::size_t(std::lround(seconds * kRate)));
    system.Render(out);
    return out;
}

class LoopbackChannel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(system.mode(), AudioSystem::Mode::loopback); }

    AudioSystem system{Loopback()};
    Channel channel{system};
};

TEST_F(LoopbackChannel, PitchScalesTheFrequency) {
    channel.SetClip(Sine(440, 2.0));
    for (float pitch : {1.0f, 1.5f, 0.75f, 2.0f}) {
        channel.SetPitch(pitch);
        channel.Play();
        Render(system, 0.01);  // past the start
        const auto heard = Render(system, 0.5);
        EXPECT_NEAR(soundtest::ZeroCrossingHz(heard, kRate), 440.0 * pitch, 2.0) << "pitch " << pitch;
    }
}

TEST_F(LoopbackChannel, SettingsApplyToASoundThatPlays) {
    channel.SetClip(Sine(440, 3.0));
    channel.Play();
    const double full = soundtest::Rms(Render(system, 0.2));
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.05);

    channel.SetVolume(0.5f);
    Render(system, 0.05);  // the mixer glides to a new gain
    EXPECT_NEAR(soundtest::Rms(Render(system, 0.2)) / full, 0.5, 0.02);

    channel.SetVolume(0);
    Render(system, 0.05);
    EXPECT_LT(soundtest::Peak(Render(system, 0.2)), 1e-6f);
    EXPECT_TRUE(channel.IsPlaying());  // silent, but still playing (and still taking time)

    channel.SetVolume(1);
    channel.SetPitch(2);
    Render(system, 0.05);
    EXPECT_NEAR(soundtest::ZeroCrossingHz(Render(system, 0.2), kRate), 880.0, 2.0);
}

TEST_F(LoopbackChannel, VolumeZeroFromTheStartIsSilent) {
    channel.SetClip(Sine(440, 0.5));
    channel.SetVolume(0);
    channel.Play();
    EXPECT_LT(soundtest::Peak(Render(system, 0.3)), 1e-6f);
}

TEST_F(LoopbackChannel, AClipEndsAfterLengthOverPitchAndALoopDoesNot) {
    channel.SetClip(Sine(440, 0.2));
    channel.SetPitch(2);  // 0.1 s
    channel.Play();
    EXPECT_GT(soundtest::Rms(Render(system, 0.09)), 0.2);
    EXPECT_TRUE(channel.IsPlaying());
    Render(system, 0.02);
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_LT(soundtest::Peak(Render(system, 0.1)), 1e-6f);
    system.Update(0);
    EXPECT_EQ(system.voicesInUse(), 0);  // the voice went back to the pool

    channel.SetLoop(true);
    channel.Play();
    Render(system, 1.0);  // ten laps
    EXPECT_TRUE(channel.IsPlaying());
    const auto lap = Render(system, 0.1);
    EXPECT_NEAR(soundtest::Rms(lap), 0.5 / std::sqrt(2.0), 0.05);
    EXPECT_NEAR(soundtest::ZeroCrossingHz(lap, kRate), 880.0, 4.0);

    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    Render(system, 0.02);
    EXPECT_LT(soundtest::Peak(Render(system, 0.1)), 1e-6f);
}

TEST_F(LoopbackChannel, ANewClipOnTheSameChannelIsHeard) {
    channel.SetClip(Sine(440, 1.0));
    channel.Play();
    Render(system, 0.1);
    // Freeing the old clip before making the new one lets the allocator hand the new clip the old
    // one's address: the upload of the old clip must not be taken for the new one.
    channel.SetClip(nullptr);
    auto next = Sine(660, 1.0);
    channel.SetClip(next);
    channel.Play();
    system.Update(0);
    Render(system, 0.01);
    EXPECT_NEAR(soundtest::ZeroCrossingHz(Render(system, 0.3), kRate), 660.0, 2.0);
}

// More sounds than voices: the extra ones play silently (and still count as playing), so the
// game's channel choice does not change when the mixer is full.
TEST(LoopbackVoices, ExtraSoundsBeyondTheVoiceLimitPlaySilently) {
    LogCapture log;
    engine::ForgetLoggedOnce();
    AudioSystem system(Loopback(2));
    ASSERT_EQ(system.mode(), AudioSystem::Mode::loopback);
    std::vector<std::unique_ptr<Channel>> channels;
    for (int i = 0; i < 3; ++i) {
        channels.push_back(std::make_unique<Channel>(system));
        channels[i]->SetClip(Sine(440, 0.2));
        channels[i]->Play();
        EXPECT_TRUE(channels[i]->IsPlaying()) << i;
    }
    EXPECT_EQ(system.voicesInUse(), 2);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("more than 2 sounds"), std::string::npos) << log.lines()[0];

    // Two real voices: twice the level of one.
    EXPECT_NEAR(soundtest::Rms(Render(system, 0.1)), 2 * 0.5 / std::sqrt(2.0), 0.1);
    Render(system, 0.15);
    system.Update(0.25);
    for (const auto& c : channels)
        EXPECT_FALSE(c->IsPlaying());
    EXPECT_EQ(system.voicesInUse(), 0);

    // Freed voices serve the next sounds.
    channels[2]->Play();
    EXPECT_EQ(system.voicesInUse(), 1);
    EXPECT_GT(soundtest::Rms(Render(system, 0.05)), 0.2);
}

// OpenAL has one current context per process; each system must mix only its own sounds.
TEST(LoopbackVoices, TwoSystemsSideBySideKeepTheirOwnSounds) {
    AudioSystem low(Loopback());
    AudioSystem high(Loopback());
    ASSERT_EQ(low.mode(), AudioSystem::Mode::loopback);
    ASSERT_EQ(high.mode(), AudioSystem::Mode::loopback);
    Channel a(low), b(high);
    a.SetClip(Sine(330, 2.0));
    b.SetClip(Sine(990, 2.0));
    a.Play();
    b.Play();
    for (int round = 0; round < 2; ++round) {
        Render(low, 0.01);
        EXPECT_NEAR(soundtest::ZeroCrossingHz(Render(low, 0.2), kRate), 330.0, 2.0);
        Render(high, 0.01);
        EXPECT_NEAR(soundtest::ZeroCrossingHz(Render(high, 0.2), kRate), 990.0, 3.0);
    }
}

// The same game-side script on a silent system (time from Update) and on the mixer (time from
// rendering) picks the same channels: the first idle one, else the first.
TEST(LoopbackVoices, ChannelChoiceIsTheSameWithAndWithoutADevice) {
    struct Step {
        double at;       // seconds
        double seconds;  // clip length
        float pitch;
    };
    const Step script[] = {{0.0, 0.30, 1},      {0.05, 0.50, 1}, {0.10, 0.20, 2}, {0.15, 0.40, 1},
                           {0.25, 0.30, 0.75f}, {0.58, 0.20, 1}, {0.70, 0.10, 1}, {1.20, 0.30, 1.5f}};
    auto run = [&](AudioSystem& system, bool rendered) {
        std::vector<std::unique_ptr<Channel>> pool;
        for (int i = 0; i < 3; ++i)
            pool.push_back(std::make_unique<Channel>(system));
        std::vector<std::size_t> picked;
        double now = 0;
        for (const Step& step : script) {
            const double dt = step.at - now;
            if (rendered) Render(system, dt);
            system.Update(rendered ? 0 : dt);
            now = step.at;
            std::size_t i = 0;
            while (i < pool.size() && pool[i]->IsPlaying())
                ++i;
            if (i == pool.size()) i = 0;
            pool[i]->SetClip(Sine(440, step.seconds));
            pool[i]->SetPitch(step.pitch);
            pool[i]->Play();
            picked.push_back(i);
        }
        return picked;
    };
    AudioSystem silent(AudioSystem::Options{.mode = AudioSystem::Mode::silent});
    AudioSystem mixer(Loopback());
    ASSERT_EQ(mixer.mode(), AudioSystem::Mode::loopback);
    const auto expected = run(silent, false);
    EXPECT_EQ(run(mixer, true), expected);
    EXPECT_EQ(expected, (std::vector<std::size_t>{0, 1, 2, 0, 2, 0, 1, 0}));
}

// With CTest's null driver the default device opens and mixes in real time; on a machine with
// no sound at all it falls back to silence. Either way a channel plays.
TEST(DefaultDevice, OpensOrRunsSilentAndPlays) {
    AudioSystem system;
    ASSERT_TRUE(system.mode() == AudioSystem::Mode::device || system.silent());
    Channel channel(system);
    channel.SetClip(Sine(440, 10.0));
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    system.Update(1.0 / 60);
    EXPECT_TRUE(channel.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

// A reader of the mix as the screen recorder is one: it keeps what it is told and given.
class KeptMix : public audio::MixReader {
public:
    void MixFormat(int sampleRate) override { rates.push_back(sampleRate); }
    void TakeMix(const float* samples, int count) override {
        std::lock_guard lock(mutex);
        kept.insert(kept.end(), samples, samples + count);
        blocks.fetch_add(1);
    }
    std::vector<float> Kept() {
        std::lock_guard lock(mutex);
        return kept;
    }
    std::vector<int> rates;
    std::atomic<int> blocks{0};

private:
    std::mutex mutex;
    std::vector<float> kept;
};

TEST(MixReader, GetsTheSamplesTheMixMakesAndNoneOnceUnset) {
    AudioSystem system(Loopback());
    KeptMix reader;
    system.SetMixReader(&reader);
    EXPECT_EQ(reader.rates, std::vector<int>{kRate});
    Channel channel(system);
    channel.SetClip(Sine(440, 1.0));
    channel.Play();
    const std::vector<float> heard = Render(system, 0.25);
    EXPECT_EQ(reader.Kept(), heard);
    EXPECT_GT(soundtest::Peak(heard), 0.4f);

    system.SetMixReader(nullptr);
    Render(system, 0.25);
    EXPECT_EQ(reader.Kept().size(), heard.size());

    AudioSystem silent(AudioSystem::Options{.mode = AudioSystem::Mode::silent});
    KeptMix nothing;
    silent.SetMixReader(&nothing);
    EXPECT_EQ(nothing.rates, std::vector<int>{0}) << "a silent system says no samples will come";
}

// The player's device (SDL's dummy output under CTest) pulls the mix on its own thread; the
// reader hears the same channel playing there, at the device's rate.
TEST(MixReader, HearsTheDevicesMixOnItsThread) {
    AudioSystem system;
    if (system.silent()) GTEST_SKIP() << "no sound output here (CTest sets SDL_AUDIODRIVER=dummy)";
    KeptMix reader;
    system.SetMixReader(&reader);
    ASSERT_EQ(reader.rates, std::vector<int>{system.sampleRate()});
    Channel channel(system);
    channel.SetClip(Sine(440, 30.0));
    channel.Play();
    // Until the device has asked for a good few blocks; the wait is only a bound.
    const int start = reader.blocks.load();
    for (int i = 0; i < 1000 && reader.blocks.load() < start + 8; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    system.SetMixReader(nullptr);
    const std::vector<float> kept = reader.Kept();
    ASSERT_GE(reader.blocks.load(), start + 8) << "the device never pulled the mix";
    EXPECT_GT(soundtest::Peak(kept), 0.3f);
    const int after = reader.blocks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reader.blocks.load(), after) << "an unset reader is not called again";
}

}  // namespace
