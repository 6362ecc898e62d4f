// The recording wrapper: nothing reaches the recorder before it says recording is possible,
// each operation says whether it acted, and a stopped recording stays there to share until its
// upload completes.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "pages/PageMainGame.h"
#include "pages/RunDialogSupport.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/NullRenderer.h"
#include "platform/sdk/recording/ScriptedRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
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

// The main page's record button walks start, pause and resume on the wrapper, its icon showing
// whether a recording runs; the share-video buttons open only while a recording waits to be shared.
TEST_F(RecorderWrapper, TheRecordButtonAndTheShareButtonsFollowTheRecording) {
    Ready(true);
    engine::GameObject* camera = engine::CreateObject("MainCamera");
    auto* page = camera->AddComponent<PageMainGame>();
    auto* icon = engine::CreateObject("RecordIcon")->AddComponent<ui::Image>();
    page->imgRecordIcon = icon;
    engine::GameObject* shareObject = engine::CreateObject("ButtonUploadVideo");
    auto* share = shareObject->AddComponent<ui::Button>();
    Frame();  // the page starts (and stops any recording, as a reset does)

    dialogs::RefreshShareVideoButton(shareObject);
    EXPECT_FALSE(share->interactable) << "nothing recorded yet";

    const struct {
        const char* step;
        int status;
        bool recordingColour;
    } steps[] = {{"start", 1, true}, {"pause", 2, false}, {"resume", 1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        page->ButtonRecord();
        Frame();
        EXPECT_EQ(page->statusRecord, step.status);
        EXPECT_EQ(icon->color, step.recordingColour ? page->colorRecordStart : page->colorRecordStop);
    }
    page->ButtonStopRecord();
    Frame();
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_EQ(icon->color, page->colorRecordStop);

    dialogs::RefreshShareVideoButton(shareObject);
    EXPECT_TRUE(share->interactable) << "a stopped recording waits to be shared";
}

// A recorder that finds at the first start that it cannot record (its encoder would not load)
// leaves the button as it was, nothing waits to be shared, and the button is off from then on.
TEST_F(RecorderWrapper, AStartTheRecorderTurnsDownLeavesTheButtonAsItWas) {
    Ready(true);
    auto* page = engine::CreateObject("MainCamera")->AddComponent<PageMainGame>();
    auto* icon = engine::CreateObject("RecordIcon")->AddComponent<ui::Image>();
    page->imgRecordIcon = icon;
    Frame();
    const engine::Color before = icon->color;
    sdk->RefuseStarts();
    page->ButtonRecord();
    Frame();
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_EQ(icon->color, before);
    EXPECT_FALSE(recorder->isAvailableVideo);
    EXPECT_FALSE(recorder->isEnable);
    EXPECT_FALSE(recorder->StartRecord());
}
