// The free board and free key offers: the dialog's texts, the ring filling over the cooldown,
// a clock set back (the wait restarts, nothing the player owns is touched), the end of summer
// time (the UTC clock runs on), taking the offer and the reward.
#include <memory>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "hero/CooldownOffer.h"
#include "localization/AllLanguages.h"
#include "persistence/LocalDeviceInfo.h"
#include "platform/device/SimulatedClock.h"
#include "platform/engine/Animator.h"
#include "platform/text/Font.h"
#include "platform/ui/Graphic.h"
#include "services/ADSController.h"

using engine::GameObject;

namespace {

// Goes through plain seconds, so minutes, days and months carry over by themselves. A negative
// count moves the time back, which the test of a clock set back relies on.
device::DateTime Later(const device::DateTime& time, std::int64_t seconds) {
    return device::DateTime::FromSeconds(time.ToSeconds() + seconds);
}

// Builds a free-offer dialog by hand and moves the device clock under it. Modules::SaveNewDateTime
// stores when the offer was last taken, device.now is then shifted, and UpdateTime, called
// directly or by the dialog's own repeating call, turns the difference into the ring, the status
// text and allowClick. The language font lists are global, so the fixture swaps in its own and
// puts the old ones back afterwards.
class Offer : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        savedFontsA = AllLanguages::listFontLangA;
        savedFontsB = AllLanguages::listFontLangB;
        AllLanguages::listFontLangA.clear();
        AllLanguages::listFontLangB.clear();
        for (int i = 0; i < AllLanguages::languageCount; ++i) {
            for (const char* style : {"A", "B"}) {
                // Each language gets its own font object in each style, so comparing pointers
                // tells both apart. The lists hold bare pointers into `fonts`; growing that vector
                // moves the owners but not the fonts, so the pointers stay valid.
                fonts.push_back(std::make_unique<text::Font>(style + std::to_string(i), "",
                                                             std::vector<const text::FontFace*>{}));
                (*style == 'A' ? AllLanguages::listFontLangA : AllLanguages::listFontLangB)
                    .push_back(fonts.back().get());
            }
        }
    }
    void TearDown() override {
        // The lists must let go of the test fonts here, because those are destroyed together with
        // the fixture.
        AllLanguages::listFontLangA = savedFontsA;
        AllLanguages::listFontLangB = savedFontsB;
        ModulesTest::TearDown();
    }

    // Works for both offers, since they share the fields set below and differ in what they give
    // and in their texts.
    template <class Dialog>
    Dialog* MakeDialog() {
        GameObject* box = engine::CreateObject("GetBox");
        auto controller = std::make_shared<engine::AnimatorController>();
        // The box starts out in Opened, and the TriClose trigger takes it to Closed, so a test can
        // read from the animator's state whether the dialog was closed.
        controller->entryState = "Opened";
        controller->AddState("Opened", 1, true);
        controller->AddState("Closed", 1, true);
        controller->AddTransition("", "TriClose", "Closed");
        box->AddComponent<engine::Animator>()->controller = controller;
        auto* dialog = box->AddComponent<Dialog>();
        dialog->textTitle = engine::CreateObject("Title", box)->AddComponent<ui::Label>();
        dialog->textInfo = engine::CreateObject("Info", box)->AddComponent<ui::Label>();
        dialog->textStatus = engine::CreateObject("Status", box)->AddComponent<ui::Label>();
        dialog->runProgress = engine::CreateObject("Ring", box)->AddComponent<ui::Image>();
        dialog->runProgress->fillAmount = 0;
        return dialog;
    }

    static const std::string& Status(const CooldownOffer* dialog) { return dialog->textStatus->text; }
    static float Ring(const CooldownOffer* dialog) { return dialog->runProgress->fillAmount; }

    // Owns the fonts that the global lists point to during a test.
    std::vector<std::unique_ptr<text::Font>> fonts;
    std::vector<const text::Font*> savedFontsA, savedFontsB;
};

TEST_F(Offer, TheDialogShowsItsTextsInTheLanguageAndKeepsItsClockRunning) {
    // A language other than the first, so a text or font taken from a fixed index 0 would not
    // match.
    Modules::indexLanguage = 4;
    Modules::SaveNewDateTime("GetKey");
    CooldownKey* keys = MakeDialog<CooldownKey>();
    // Starting from a full ring shows that opening the dialog really recomputes it: the offer was
    // taken this very moment, so it has to drop to 0.
    keys->runProgress->fillAmount = 1;  // full from the last opening

    keys->ShowMessageBox();

    EXPECT_EQ(keys->textTitle->text, AllLanguages::menuGetKeys[4]);
    EXPECT_EQ(keys->textInfo->text, AllLanguages::menuNoteKeys[4]);
    EXPECT_EQ(keys->textTitle->font, AllLanguages::listFontLangA[4]);
    EXPECT_EQ(keys->textInfo->font, AllLanguages::listFontLangB[4]);
    EXPECT_EQ(keys->textStatus->font, AllLanguages::listFontLangA[4]);
    EXPECT_EQ(Status(keys), AllLanguages::menuPleaseWait[4]);  // the clock was read at once
    EXPECT_FLOAT_EQ(Ring(keys), 0);

    // The device clock and the world's frame time are separate. The cooldown is over as soon as
    // this line runs, but the dialog notices only at its next reading: three frames make 0.75 s
    // and change nothing, the fourth completes the second.
    device.now = Later(device.now, 15);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.25f);
    EXPECT_FALSE(keys->allowClick);
    world.Frame(0.25f);  // the clock is read again every second
    EXPECT_TRUE(keys->allowClick);
    EXPECT_EQ(Status(keys), AllLanguages::menuClickView[4]);

    // Closing must also stop the repeating clock reading, or it would go on behind a closed
    // dialog.
    keys->ButtonCloseClick();
    world.Frame(0.1f);
    EXPECT_FALSE(keys->IsInvoking("UpdateTime"));
    EXPECT_TRUE(keys->gameObject().GetComponent<engine::Animator>()->IsInState("Closed"));

    CooldownSkis* boards = MakeDialog<CooldownSkis>();
    boards->ShowMessageBox();
    EXPECT_EQ(boards->textTitle->text, AllLanguages::menuGetHoverboard[4]);
    EXPECT_EQ(boards->textInfo->text, AllLanguages::menuNoteHoverboard[4]);
}

TEST_F(Offer, TheRingFillsOverTheCooldownSinceTheOfferWasLastTaken) {
    struct Case {
        std::int64_t elapsed;
        float ring;
        bool ready;
    };
    // The ring is the elapsed time over 15 seconds: 5 s gives a third, 14 s gives 14/15 and is not
    // ready yet, and exactly 15 s is. A whole day stays at 1 instead of growing past a full ring.
    const Case cases[] = {
        {0, 0, false}, {5, 1.0f / 3, false}, {14, 14.0f / 15, false}, {15, 1, true}, {86400, 1, true}};
    CooldownSkis* dialog = MakeDialog<CooldownSkis>();
    const device::DateTime taken = device.now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The clock goes back to the same moment before the time is saved, so each case measures
        // its own elapsed seconds and not those added by the case before.
        device.now = taken;
        Modules::SaveNewDateTime("GetSkis");
        device.now = Later(taken, c.elapsed);
        dialog->UpdateTime();
        EXPECT_FLOAT_EQ(Ring(dialog), c.ring);
        EXPECT_EQ(dialog->allowClick, c.ready);
        EXPECT_EQ(Status(dialog), (c.ready ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait)[0]);
    }
}

// Before, a clock set back wiped the player's boards or keys; now only the wait starts over.
TEST_F(Offer, AClockSetBackRestartsTheWaitAndKeepsWhatThePlayerOwns) {
    Modules::totalSkis = 7;
    Modules::totalKey = 12;
    CooldownSkis* boards = MakeDialog<CooldownSkis>();
    CooldownKey* keys = MakeDialog<CooldownKey>();
    Modules::SaveNewDateTime("GetSkis");
    Modules::SaveNewDateTime("GetKey");
    // The saved times now lie two days in the future, which makes the elapsed time negative.
    device.now = Later(device.now, -2 * 86400);

    for (CooldownOffer* dialog : std::initializer_list<CooldownOffer*>{boards, keys}) {
        dialog->runProgress->fillAmount = 1;
        dialog->UpdateTime();
        // One frame gives the animator the chance to act on a close trigger, so finding it still
        // in Opened means that none was set.
        world.Frame(0.02f);
        EXPECT_FALSE(dialog->allowClick);
        EXPECT_FLOAT_EQ(Ring(dialog), 0);
        EXPECT_EQ(Status(dialog), AllLanguages::menuPleaseWait[0]);
        EXPECT_TRUE(dialog->gameObject().GetComponent<engine::Animator>()->IsInState("Opened"));
    }
    EXPECT_EQ(Modules::totalSkis, 7);
    EXPECT_EQ(Modules::totalKey, 12);
    EXPECT_EQ(Saved("SaveSkis"), "");
    EXPECT_EQ(Saved("SaveKey"), "");
    // The saved time was moved to the new present. Had it stayed where it was, the player would
    // wait two days and 15 seconds; as it is, 15 seconds are enough.
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), device.now);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), device.now);

    device.now = Later(device.now, 15);
    boards->UpdateTime();
    EXPECT_TRUE(boards->allowClick);
}

TEST_F(Offer, TheEndOfSummerTimeDoesNotTurnTheClockBack) {
    persistence::LocalDeviceInfo local("device");
    persistence::SetDevice(&local);
    // 02:59:50 at two hours ahead of UTC is 00:59:50 UTC, hence the saved hour 0 and minute 59.
    device::SimulatedClock summer({2026, 10, 25, 2, 59, 50}, 2 * 3600);
    device::SetClock(&summer);
    Modules::totalKey = 12;
    Modules::SaveNewDateTime("GetKey");
    EXPECT_EQ(settings.GetInt("GetKeyHour", -1), 0);  // kept in UTC
    EXPECT_EQ(settings.GetInt("GetKeyMinute", -1), 59);

    // Twenty seconds later the clocks have gone back an hour.
    device::SimulatedClock winter({2026, 10, 25, 2, 0, 10}, 3600);
    device::SetClock(&winter);
    CooldownKey* keys = MakeDialog<CooldownKey>();
    keys->UpdateTime();
    // Both clocks are locals of this test, so neither may stay installed once it ends.
    device::SetClock(nullptr);

    EXPECT_TRUE(keys->allowClick);
    EXPECT_EQ(Modules::totalKey, 12);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (device::DateTime{2026, 10, 25, 0, 59, 50, 0}));
}

TEST_F(Offer, TakingTheOfferRestartsTheWaitAndAWatchedVideoPays) {
    engine::CreateObject("Ads")->AddComponent<ADSController>();
    CooldownKey* keys = MakeDialog<CooldownKey>();
    const device::DateTime taken = device.now;
    Modules::SaveNewDateTime("GetKey");
    // Holds the other offer's name, so it shows whether a click was accepted: the early one leaves
    // "Skis" in place, the later one replaces it with "Key".
    Modules::itemBonusViewAds = "Skis";

    device.now = Later(taken, 5);
    keys->UpdateTime();
    keys->ButtonViewAdsClick();  // not ready: nothing happens
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), taken);
    EXPECT_EQ(Modules::itemBonusViewAds, "Skis");

    device.now = Later(taken, 20);
    keys->UpdateTime();
    // The wait restarts with the click itself, before any reward is reported, so a video that is
    // not watched to the end still uses up the offer.
    keys->ButtonViewAdsClick();
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), device.now);
    EXPECT_EQ(Modules::itemBonusViewAds, "Key");

    Modules::totalKey = 3;
    // The reward depends only on the reported result: false leaves the 3 keys alone, true adds one
    // and saves the new total at once.
    keys->CallReward(false);
    EXPECT_EQ(Modules::totalKey, 3);
    keys->CallReward(true);
    EXPECT_EQ(Modules::totalKey, 4);
    EXPECT_EQ(Saved("SaveKey"), "4");
}

}  // namespace
