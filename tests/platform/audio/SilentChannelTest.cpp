// Channels with no sound device: playback is simulated on the time fed to AudioSystem::Update,
// so the game's "first idle channel" logic runs the same with and without sound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "SoundMeasure.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Channel.h"
#include "platform/audio/Clip.h"

namespace {

using audio::AudioSystem;
using audio::Channel;
using audio::Clip;

std::shared_ptr<const Clip> Blank(double seconds) {
    return Clip::Create("blank", 1000, std::vector<float>(std::size_t(std::lround(seconds * 1000)), 0.1f));
}

class SilentChannel : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            system.Update(1.0 / 60);
    }

    AudioSystem system{AudioSystem::Options{.mode = AudioSystem::Mode::silent}};
    Channel channel{system};
};

struct LengthCase {
    double clipSeconds;
    float pitch;
    bool loop;
    int framesBefore;  // 1/60 s frames after which the clip still plays
    int framesAfter;   // ... and after which it has ended (-1: never)
};

TEST_F(SilentChannel, PlaysForLengthOverPitchOrForeverWhenLooping) {
    const LengthCase cases[] = {
        {1.0, 1.0f, false, 59, 61},   // 1 s
        {1.0, 2.0f, false, 29, 31},   // 0.5 s: twice as fast
        {0.5, 0.75f, false, 39, 41},  // 0.667 s: the slowest coin pitch
        {1.0, 1.5f, false, 39, 41},   // 0.667 s
        {0.1, 1.0f, true, 600, -1},   // a loop never ends by itself
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.clipSeconds << " s at pitch " << c.pitch << (c.loop ? " looping" : ""));
        channel.SetClip(Blank(c.clipSeconds));
        channel.SetPitch(c.pitch);
        channel.SetLoop(c.loop);
        channel.Play();
        EXPECT_TRUE(channel.IsPlaying());
        Frames(c.framesBefore);
        EXPECT_TRUE(channel.IsPlaying());
        if (c.framesAfter >= 0) {
            Frames(c.framesAfter - c.framesBefore);
            EXPECT_FALSE(channel.IsPlaying());
        }
        channel.Stop();
        EXPECT_FALSE(channel.IsPlaying());
    }
}

TEST_F(SilentChannel, PlayRestartsFromTheBeginning) {
    channel.SetClip(Blank(1.0));
    channel.Play();
    Frames(48);  // 0.8 s in
    channel.Play();
    Frames(54);  // 0.9 s after the restart: only 1.7 s since the first start
    EXPECT_TRUE(channel.IsPlaying());
    Frames(12);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(SilentChannel, PitchChangedWhilePlayingAppliesToTheRest) {
    channel.SetClip(Blank(1.0));
    channel.Play();
    Frames(30);  // half the clip at pitch 1
    channel.SetPitch(2);
    Frames(14);  // the other half takes 0.25 s at pitch 2
    EXPECT_TRUE(channel.IsPlaying());
    Frames(2);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(SilentChannel, ClipChangesAndMissingClips) {
    auto first = Blank(1.0);
    channel.SetClip(first);
    channel.Play();
    channel.SetClip(first);  // the same clip: keeps playing
    EXPECT_TRUE(channel.IsPlaying());
    channel.SetClip(Blank(1.0));  // another clip stops the sound
    EXPECT_FALSE(channel.IsPlaying());

    channel.SetClip(nullptr);
    channel.Play();
    EXPECT_FALSE(channel.IsPlaying());
    channel.SetClip(Blank(0));
    channel.Play();
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(SilentChannel, BadSettingsAreReportedOnceAndChangeNothing) {
    LogCapture log;
    engine::ForgetLoggedOnce();
    channel.SetPitch(1.25f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), Channel::kMaxPitch * 2}) {
        channel.SetPitch(bad);
        EXPECT_EQ(channel.pitch(), 1.25f) << bad;
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("pitch"), std::string::npos) << log.lines()[0];

    channel.SetVolume(0.5f);
    channel.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(channel.volume(), 0.5f);
    channel.SetVolume(3);
    EXPECT_EQ(channel.volume(), 1.0f);
    channel.SetVolume(-2);
    EXPECT_EQ(channel.volume(), 0.0f);

    // A broken frame time neither advances nor rewinds playback.
    channel.SetPitch(1);
    channel.SetClip(Blank(0.5));
    channel.Play();
    system.Update(-5);
    system.Update(std::numeric_limits<double>::infinity());
    system.Update(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(channel.IsPlaying());
    system.Update(0.51);
    EXPECT_FALSE(channel.IsPlaying());
}

// The game's way of using a pool: the first idle channel, else the first one.
TEST_F(SilentChannel, FirstIdleChannelOfAPool) {
    std::vector<std::unique_ptr<Channel>> pool;
    for (int i = 0; i < 3; ++i)
        pool.push_back(std::make_unique<Channel>(system));
    auto pick = [&] {
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (!pool[i]->IsPlaying()) return i;
        }
        return std::size_t(0);
    };
    auto play = [&](double seconds) {
        const std::size_t i = pick();
        pool[i]->SetClip(Blank(seconds));
        pool[i]->Play();
        return i;
    };
    EXPECT_EQ(play(1.0), 0u);
    EXPECT_EQ(play(0.2), 1u);
    EXPECT_EQ(play(1.0), 2u);
    EXPECT_EQ(play(1.0), 0u);  // all busy: the first is cut
    Frames(15);                // the short one on channel 1 is over
    EXPECT_EQ(play(1.0), 1u);
}

TEST(SilentSystem, ChannelsOutlivingTheirSystemTurnMute) {
    auto system = std::make_unique<AudioSystem>(AudioSystem::Options{.mode = AudioSystem::Mode::silent});
    Channel channel(*system);
    channel.SetClip(Blank(1.0));
    channel.Play();
    system.reset();
    EXPECT_EQ(channel.system(), nullptr);
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play();
    channel.SetPitch(2);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST(SilentSystem, SaysOnceThatTheGameRunsSilent) {
    LogCapture log;
    engine::ForgetLoggedOnce();
    AudioSystem first(AudioSystem::Options{.mode = AudioSystem::Mode::silent});
    AudioSystem second(AudioSystem::Options{.mode = AudioSystem::Mode::silent});
    EXPECT_TRUE(first.silent());
    EXPECT_TRUE(second.silent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("audio: no sound device (", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("); the game runs silent"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(AudioSystem::Current(), &second);
}

TEST(SilentSystem, ADeviceThatCannotBeOpenedMeansSilence) {
    LogCapture log;
    engine::ForgetLoggedOnce();
    AudioSystem system(AudioSystem::Options{.deviceName = "no such sound device"});
    EXPECT_TRUE(system.silent());
    EXPECT_EQ(system.sampleRate(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no such sound device"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("the game runs silent"), std::string::npos) << log.lines()[0];

    Channel channel(system);
    channel.SetClip(Blank(0.5));
    channel.Play();
    EXPECT_TRUE(channel.IsPlaying());
    system.Update(0.6);
    EXPECT_FALSE(channel.IsPlaying());
}

}  // namespace
