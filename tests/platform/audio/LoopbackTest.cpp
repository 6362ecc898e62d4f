// Channels on a real OpenAL mixer, rendered into memory by the loopback device: what is measured
// here is what a player would hear, with no sound card and no clock involved.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "SoundMeasure.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Clip.h"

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

}  // namespace
