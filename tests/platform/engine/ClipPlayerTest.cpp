// The characters' clip player: a one-shot clip stops at its end and says so, a looping one
// wraps, a new clip replaces the old at once from its start and puts the old one's bones back,
// speeds scale time, and a copy of a character poses its own bones.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

ClipPtr Raise(const char* bone, float length, float height) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = bone;
    clip->length = length;
    clip->tracks.push_back(
        {bone, {{0, {}, {}, Vec3::One()}, {length, {0, height, 0}, {0, 90, 0}, {1, 2, 1}}}});
    return clip;
}

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        root = CreateObject("Hero");
        arm = CreateObject("Arm", root);
        arm->transform().SetLocalPosition({1, 2, 3});
        leg = CreateObject("Leg", root);
        player = root->AddComponent<ClipPlayer>();
    }
    void Seconds(float s) {
        for (int i = 0; i < int(s * 100 + 0.5f); ++i)
            world.Frame(0.01f);
    }
    World world;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* leg = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, AOneShotClipStopsAtItsEndAndALoopWraps) {
    player->Play(Raise("Arm", 1.0f, 1.0f), 2.0f, WrapMode::once);
    Seconds(0.25f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(arm->transform().localPosition().y, 2.5f, 1e-4f);  // halfway at twice the speed
    Seconds(0.3f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(arm->transform().localPosition().y, 3.0f, 1e-4f);  // held at its last pose

    player->Play(Raise("Arm", 1.0f, 1.0f), 1.0f, WrapMode::loop);
    Seconds(1.25f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.25f, 1e-3f);
    EXPECT_NEAR(arm->transform().localScale().y, 1.25f, 1e-3f);
}

TEST_F(ClipPlayerTest, ANewClipReplacesTheOldFromItsStartAndRestsTheOldBones) {
    player->Play(Raise("Arm", 1.0f, 1.0f));
    Seconds(0.5f);
    player->Play(Raise("Leg", 1.0f, 2.0f));
    EXPECT_EQ(player->time(), 0);
    EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 0, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(leg->transform().localPosition().y, 1.0f, 1e-4f);

    player->Play(nullptr);  // nothing to play: the current clip goes on
    EXPECT_EQ(player->current()->name, "Leg");
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(ClipPlayerTest, ACopyPosesItsOwnBonesAndAMissingBoneIsSkipped) {
    GameObject* copy = Instantiate(*root, nullptr);
    auto clip = std::make_shared<AnimationClip>(*Raise("Arm", 1.0f, 1.0f));
    clip->tracks.push_back({"Tail", {{0, {0, 5, 0}, {}, Vec3::One()}}});
    copy->GetComponent<ClipPlayer>()->Play(clip, 1.0f, WrapMode::once);
    Seconds(1.1f);
    EXPECT_NEAR(copy->FindChild("Arm")->transform().localPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-4f);
}

}  // namespace
