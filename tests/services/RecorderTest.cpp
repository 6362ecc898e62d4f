// The recording wrapper: nothing reaches the recorder before it says recording is possible,
// each operation says whether it acted, and a stopped recording stays there to share until its
// upload completes.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/NullRenderer.h"
#include "platform/sdk/recording/ScriptedRecorder.h"
#include "services/Recorder.h"

namespace {

class RecorderWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        auto backend = std::make_unique<recording::ScriptedRecorder>();
        sdk = backend.get();
        recording::SetBackend(std::move(backend));
        recorder = engine::CreateObject("Recorder")->AddComponent<Recorder>();
        Frame();
    }
    void TearDown() override { recording::SetBackend(nullptr); }
    void Frame() {
        world.Frame(1 / 60.0f);
        recording::Update();
    }
    void Ready(bool enabled) {
        sdk->ReportReady(enabled);
        Frame();
    }

    engine::World world;
    recording::ScriptedRecorder* sdk = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(RecorderWrapper, EverythingIsRefusedUntilRecordingIsPossible) {
    EXPECT_EQ(Recorder::Instance, recorder);
    for (int ready : {-1, 0}) {
        SCOPED_TRACE(ready < 0 ? "before the notice" : "told it is not possible");
        if (ready == 0) Ready(false);
        EXPECT_FALSE(recorder->StartRecord());
        EXPECT_FALSE(recorder->PauseRecord());
        EXPECT_FALSE(recorder->ResumeRecord());
        EXPECT_FALSE(recorder->StopRecord());
        EXPECT_FALSE(recorder->ShareRecord());
        EXPECT_FALSE(recorder->TakeThumbnail());
        EXPECT_FALSE(recorder->PlayRecord());
        recorder->SetThumbnail(nullptr);
        EXPECT_FALSE(recorder->isAvailableVideo);
        EXPECT_FALSE(recorder->HasVideoToShare());
        EXPECT_TRUE(sdk->calls().empty());
    }
}

TEST_F(RecorderWrapper, EachOperationSaysWhetherItActed) {
    Ready(true);
    EXPECT_FALSE(recorder->PauseRecord());   // not recording
    EXPECT_FALSE(recorder->ResumeRecord());  // not paused
    EXPECT_FALSE(recorder->StopRecord());
    EXPECT_TRUE(recorder->StartRecord());
    EXPECT_TRUE(recorder->isAvailableVideo);
    EXPECT_FALSE(recorder->ResumeRecord());
    EXPECT_TRUE(recorder->PauseRecord());
    EXPECT_FALSE(recorder->PauseRecord());  // already paused
    EXPECT_TRUE(recorder->StopRecord());    // stops a paused recording
    EXPECT_FALSE(recorder->StopRecord());
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"start", "pause", "stop"}));

    // Stopping keeps the video to share; a finished upload uses it up.
    EXPECT_TRUE(recorder->HasVideoToShare());
    Modules::totalScore = 4321;
    Modules::indexLanguage = 1;
    EXPECT_TRUE(recorder->ShareRecord());
    EXPECT_EQ(sdk->metadata().at("name"), AllLanguages::notifiTitle[1]);
    EXPECT_EQ(sdk->metadata().at("score"), "4321");
    EXPECT_EQ(sdk->calls().back(), "share");
    EXPECT_TRUE(recorder->isAvailableVideo);
    sdk->CompleteUpload(7);
    Frame();
    EXPECT_FALSE(recorder->isAvailableVideo);
    Modules::indexLanguage = 0;
    Modules::totalScore = 100;
}

TEST_F(RecorderWrapper, AThumbnailTargetOfAnotherKindIsRefused) {
    Ready(true);
    render::NullRenderer renderer;
    auto rgb = renderer.CreateTexture(4, 4, render::TextureFormat::rgb8);
    auto rgba = renderer.CreateTexture(4, 4, render::TextureFormat::rgba8);
    recorder->SetThumbnail(rgb.get());
    EXPECT_TRUE(sdk->calls().empty());
    recorder->SetThumbnail(rgba.get());
    EXPECT_EQ(sdk->calls(), std::vector<std::string>{"thumbnail texture"});
    EXPECT_TRUE(recorder->TakeThumbnail());
    EXPECT_TRUE(recorder->PlayRecord());
}

}  // namespace
