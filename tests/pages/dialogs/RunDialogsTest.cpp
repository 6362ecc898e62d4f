// The run dialogs as laid out by the content builder: the save-me countdown and its endings,
// the key cost and the not-enough-keys dialog, the one-time first bonus, pausing and the
// resume countdown in unscaled time, home from the pause, and the rate offer.
#include <string>
#include <vector>

#include "localization/AllLanguages.h"
#include "pages/MessageSaveMe.h"
#include "pages/MessageTimeCount.h"
#include "pages/dialogs/DialogTestSupport.h"
#include "platform/device/OpenAddress.h"

using engine::GameObject;

namespace {

// Plays the run's dialogs through their buttons and animations as a player would. Crash opens the
// save-me offer, from which a run is revived, ends by one of the ways in Ending, or moves on to
// the not-enough-keys dialog; Pause opens the pause box, which leads to the resume countdown or
// home. The dialogs share their outcome through Modules: keys, coins, the status and
// showScorePlay, which marks that a run has ended and the after-run pages may come. The default
// frame of 0.02 s makes one fixed step, so frame counts stand for countdown steps.
class RunDialogs : public DialogTest {
protected:
    // The fatal crash: the hero sets the status and opens the offer as it does.
    void Crash() {
        Modules::statusGame = StatusGame::over;
        GameObject* box = dialogs.mesSaveMeBox;
        box->SetActive(true);
        box->GetComponent<engine::Animator>()->SetTrigger("TriOpen");
        // The message fills in the texts and restarts the countdown at once; tests read both
        // straight after Crash without running a frame.
        box->SendMessage("StartShowMessage");
    }
    enum class Ending { countdown, outsideTap, cancel, failedApply };
    // Ends the offer of a player without keys in one of the four ways.
    void EndBy(Ending way) {
        switch (way) {
            case Ending::countdown:
                // 150 steps of 0.02 s are the whole three seconds of the offer.
                Frames(150);
                break;
            case Ending::outsideTap:
                // A failed ASSERT inside a helper leaves only the helper, not the test that called
                // it. The test's own checks still run after it.
                ASSERT_TRUE(Click(dialogs.mesSaveMeBox, "PanelOutsideClick"));
                break;
            case Ending::cancel:
            case Ending::failedApply:
                // Cancel and a failed apply share this first step: with no keys, the tap on
                // save-me opens the not-enough-keys dialog, and its two buttons then end the run.
                ASSERT_TRUE(Click(dialogs.mesSaveMeBox, "ButtonSaveMeClick"));
                ASSERT_TRUE(
                    Click(dialogs.mesNotEnoughKey, way == Ending::cancel ? "ButtonCancel" : "ButtonApply"));
                break;
        }
    }
    MessageSaveMe* SaveMe() const { return dialogs.mesSaveMeBox->GetComponent<MessageSaveMe>(); }
    // The ring's filled share: 1 when the offer opens, 0 when it runs out.
    float Ring() const { return SaveMe()->iconCooldown->fillAmount; }

    // Pausing as the main page's pause button does.
    void Pause() {
        dialogs.mesPauseGame->SetActive(true);
        dialogs.mesPauseGame->GetComponent<engine::Animator>()->SetTrigger("TriOpen");
        dialogs.mesPauseGame->SendMessage("ShowMessageBox");
    }
    // Finds the number by its component, since the countdown box has other children such as its
    // label. Returns null when no number is there.
    GameObject* CountdownNumber() const {
        const auto& children = dialogs.mesCountTime->transform().children();
        for (GameObject* child : children)
            if (child->GetComponent<UpdateCountTime>()) return child;
        return nullptr;
    }
    // Counts the numbers, so that a second press on resume that started a second countdown would
    // be seen.
    int CountdownNumbers() const {
        int n = 0;
        for (GameObject* child : dialogs.mesCountTime->transform().children())
            n += child->GetComponent<UpdateCountTime>() != nullptr;
        return n;
    }
};

TEST_F(RunDialogs, TheRingEmptiesOverThreeSecondsOfFixedStepsAndTheRunThenEnds) {
    // Marks the first bonus as already given. Otherwise the end of this run would open the bonus
    // dialog, add its coins and hold back showScorePlay.
    Modules::bonusFirst = 1;
    Modules::totalKey = 7;
    Modules::totalCoin = 100;
    Modules::coinPlayer = 40;
    Crash();

    EXPECT_EQ(SaveMe()->totalTime, 150);
    EXPECT_EQ(SaveMe()->textSaveMe->text, AllLanguages::playSaveMe[0]);
    EXPECT_EQ(SaveMe()->textKey->text, "1");
    EXPECT_EQ(SaveMe()->totalTextKey->text, "7");
    EXPECT_FLOAT_EQ(Ring(), 1);

    Frames(75);
    // Half of the 150 steps leaves half of the ring; after 149 steps 1/150 is left and the offer
    // is still open.
    EXPECT_NEAR(Ring(), 0.5f, 1e-5f);
    EXPECT_EQ(StateOf(dialogs.mesSaveMeBox), "Shown");
    Frames(74);
    EXPECT_NEAR(Ring(), 1 / 150.0f, 1e-5f);
    EXPECT_TRUE(dialogs.mesSaveMeBox->activeSelf());
    EXPECT_FALSE(Modules::showScorePlay);

    Frames(1);
    EXPECT_FLOAT_EQ(Ring(), 0);
    // Running out hides the box in the same frame, with no closing animation to wait for.
    EXPECT_FALSE(dialogs.mesSaveMeBox->activeSelf());
    EXPECT_TRUE(Modules::showScorePlay) << "the run ended without a tap";
    // The run's 40 coins are added to the 100 owned when the run ends.
    EXPECT_EQ(Modules::totalCoin, 140);

    // The offer is gone: a late save-me spends nothing and ends nothing twice.
    SaveMe()->ButtonSaveMeClick();
    SaveMe()->PanelOutsideClick();
    EXPECT_EQ(Modules::totalKey, 7);
    EXPECT_EQ(Modules::totalCoin, 140);
}

TEST_F(RunDialogs, TheCountdownStopsWhileTimeIsStopped) {
    Crash();
    Frames(30);
    engine::Time::timeScale = 0;
    // 300 frames are six seconds of real time, twice the length of the offer, yet the step count
    // stays at 30 because no fixed steps run at a time scale of 0.
    Frames(300);
    EXPECT_EQ(SaveMe()->tunTime, 30);
    EXPECT_TRUE(dialogs.mesSaveMeBox->activeSelf());
}

TEST_F(RunDialogs, EachRevivalCostsDoubleAndTooFewKeysOpenTheNotEnoughKeysDialog) {
    MakeMainPage();
    Modules::totalKey = 3;
    const struct {
        const char* cost;
        int keysAfter;
    } revivals[] = {{"1", 2}, {"2", 0}};
    // From 3 keys the first revival takes 1 and leaves 2, the second takes 2 and leaves 0.
    for (const auto& r : revivals) {
        SCOPED_TRACE(r.cost);
        Crash();
        EXPECT_EQ(SaveMe()->textKey->text, r.cost);
        // Only 0.2 s into the three seconds, so the offer is still open for the tap.
        Frames(10);
        ASSERT_TRUE(Click(dialogs.mesSaveMeBox, "ButtonSaveMeClick"));
        EXPECT_EQ(Modules::totalKey, r.keysAfter);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_FALSE(dialogs.mesNotEnoughKey->activeSelf());
        Frames(20);
        EXPECT_FALSE(dialogs.mesSaveMeBox->activeSelf()) << "the closing animation hides the offer";
        EXPECT_FALSE(SaveMe()->mesShow);
    }

    // Third crash: 4 keys, none owned.
    Crash();
    EXPECT_EQ(SaveMe()->textKey->text, "4");
    ASSERT_TRUE(Click(dialogs.mesSaveMeBox, "ButtonSaveMeClick"));
    EXPECT_EQ(Modules::totalKey, 0) << "a failed revival spends nothing";
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_TRUE(dialogs.mesNotEnoughKey->activeSelf());
    // These are the only calls so far, so the two paid revivals sent none. The needed number is
    // reported before the owned one.
    EXPECT_EQ(FakeMainPage::calls, (std::vector<std::string>{"UpdateNeedKeys 4", "UpdateKeys 0"}));
    Frames(20);
    EXPECT_FALSE(dialogs.mesSaveMeBox->activeSelf());
    EXPECT_EQ(StateOf(dialogs.mesNotEnoughKey), "Shown");

    // A tap outside the closing offer after it was taken ends nothing.
    SaveMe()->PanelOutsideClick();
    EXPECT_FALSE(Modules::showScorePlay);

    // Keys bought meanwhile: apply revives after all.
    Modules::totalKey = 5;
    ASSERT_TRUE(Click(dialogs.mesNotEnoughKey, "ButtonApply"));
    // The price is still the 4 of the failed attempt: 5 - 4 leaves 1. timeSaveMe becomes 3 for
    // three paid revivals, so the failed attempt did not raise the price.
    EXPECT_EQ(Modules::totalKey, 1);
    EXPECT_EQ(Modules::timeSaveMe, 3);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(dialogs.mesNotEnoughKey->activeSelf());
    EXPECT_FALSE(Modules::showScorePlay);
}

TEST_F(RunDialogs, TheFirstEndOfARunGivesTheBonusOnceWhicheverWayTheRunEnds) {
    const Ending endings[] = {Ending::countdown, Ending::outsideTap, Ending::cancel, Ending::failedApply};
    for (const auto& e : endings) {
        SCOPED_TRACE(int(e));
        // All four endings run in one test, so both the shared fields and the stored settings are
        // cleared each time; a bonus remembered from the previous ending would stop the next.
        ResetModulesToInitialValues();
        settings.Clear();
        // The reset also covers the dialog links made in SetUp, so they are set again before the
        // crash.
        Modules::mesSaveMeBox = dialogs.mesSaveMeBox;
        Modules::mesNotEnoughKey = dialogs.mesNotEnoughKey;
        Modules::bonusFirstBox = dialogs.bonusFirstBox;
        // Without keys the tap on save-me and the tap on apply both fail, as two of the endings
        // need.
        Modules::totalKey = 0;
        Modules::coinPlayer = 25;

        Crash();
        EndBy(e);
        Frames(20);
        EXPECT_FALSE(dialogs.mesSaveMeBox->activeSelf());
        EXPECT_FALSE(dialogs.mesNotEnoughKey->activeSelf());
        EXPECT_TRUE(dialogs.bonusFirstBox->activeSelf());
        // Only the bonus has been paid here. The run's 25 coins are added when the bonus dialog
        // closes, which gives 5025.
        EXPECT_EQ(Modules::totalCoin, 5000);
        EXPECT_EQ(Modules::bonusFirst, 1);
        EXPECT_FALSE(Modules::showScorePlay) << "the after-run pages wait for the bonus dialog";

        ASSERT_TRUE(Click(dialogs.bonusFirstBox, "ButtonCloseBox"));
        EXPECT_FALSE(dialogs.bonusFirstBox->activeSelf());
        EXPECT_TRUE(Modules::showScorePlay);
        EXPECT_EQ(Modules::totalCoin, 5025);

        // The next run's end goes straight to the after-run pages.
        Modules::showScorePlay = false;
        Crash();
        Frames(150);
        EXPECT_TRUE(Modules::showScorePlay);
        EXPECT_FALSE(dialogs.bonusFirstBox->activeSelf());
        EXPECT_EQ(Modules::totalCoin, 5050);
    }
}

TEST_F(RunDialogs, PauseHoldsTimeAtZeroAndResumesAfterThreeUnscaledBeats) {
    // Both ways of resuming run on the same dialogs, so the second pass also shows that the first
    // left them ready to be opened again.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "resume button");
        Modules::statusGame = StatusGame::play;
        Pause();
        EXPECT_EQ(engine::Time::timeScale, 0);
        const double gameTime = engine::Time::time;
        // Half a second of real time. The opening animation must run on unscaled time, or the box
        // would never reach "Shown" while the time scale is 0.
        Frames(30, 1 / 60.0f);
        EXPECT_EQ(StateOf(dialogs.mesPauseGame), "Shown") << "the dialog opens while time is stopped";
        EXPECT_EQ(LabelOf(dialogs.mesPauseGame->FindDescendant("ButtonHomeClick"), "Text")->text,
                  AllLanguages::playGoHome[0]);

        if (byBackKey) {
            Frames(1, 1 / 60.0f, true);
            Frames(1, 1 / 60.0f, true);  // a second press while it closes starts nothing more
        } else {
            ASSERT_TRUE(Click(dialogs.mesPauseGame, "ButtonCloseClick"));
            Click(dialogs.mesPauseGame, "ButtonCloseClick");  // a second tap while it closes
        }
        ASSERT_TRUE(dialogs.mesCountTime->activeSelf());
        // The second press or tap came while the box was closing and must not add a number.
        EXPECT_EQ(CountdownNumbers(), 1);
        EXPECT_EQ(LabelOf(dialogs.mesCountTime, "TextStartIn")->text, AllLanguages::playStartIn[0]);
        GameObject* number = CountdownNumber();
        EXPECT_EQ(number->transform().localPosition(), (engine::Vec3{0, -35, 0}));

        // Beats at 1, 2 and 3 seconds of real time: 3, 2, 1 shown, then the run goes on.
        std::vector<std::string> seen;
        // The number is destroyed when the countdown ends. The reference then reads as null, where
        // a plain pointer would be left dangling.
        const engine::Ref<GameObject> held = number;
        // 240 frames are four seconds, one more than the countdown needs. The limit ends the loop
        // even if time never starts again.
        for (int frame = 0; frame < 240 && engine::Time::timeScale == 0; ++frame) {
            Frames(1, 1 / 60.0f);
            if (GameObject* n = held.get()) {
                const std::string shown = n->GetComponent<ui::Label>()->text;
                // Keeps a text only when it changes, so many frames of the same number give one
                // entry.
                if (seen.empty() || seen.back() != shown) seen.push_back(shown);
            }
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
        EXPECT_EQ(engine::Time::timeScale, 1);
        EXPECT_EQ(engine::Time::time, gameTime) << "no game time passed during the pause";
        EXPECT_FALSE(dialogs.mesCountTime->activeSelf());
        EXPECT_FALSE(dialogs.mesPauseGame->activeSelf());
        EXPECT_FALSE(held) << "the number is gone";
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
}

TEST_F(RunDialogs, HomeFromThePauseKeepsTheCoinsAndANewBestButOpensNoAfterRunPage) {
    // The starting best is 100: 250 beats it and is saved, 100 only equals it. The last case has
    // no main page, and going home must still work.
    const struct {
        float score;
        bool withMainPage;
        float best;
    } cases[] = {{250, true, 250}, {100, true, 100}, {250, false, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        if (GameObject* oldMain = Modules::containMainGame.get()) oldMain->SetActive(false);
        ResetModulesToInitialValues();
        settings.Clear();
        FakeMainPage::calls.clear();
        if (c.withMainPage) MakeMainPage();
        // Stands for an after-run page and starts closed, so the check below can tell that going
        // home did not open it.
        GameObject* scorePage = engine::CreateObject("ContainHighScore");
        scorePage->SetActive(false);
        Modules::containHighScore = scorePage;
        Modules::statusGame = StatusGame::play;
        Modules::scorePlayer = c.score;
        Modules::coinPlayer = 30;
        Modules::totalCoin = 70;
        // Set so that going home has to clear it; left on, it would reach the menu still true.
        Modules::autoTapPlay = true;

        Pause();
        Frames(20, 1 / 60.0f);
        ASSERT_TRUE(Click(dialogs.mesPauseGame, "ButtonHomeClick"));

        EXPECT_EQ(engine::Time::timeScale, 1);
        EXPECT_EQ(Modules::totalScore, c.best);
        EXPECT_EQ(Saved("SaveScore"), c.best > 100 ? "250" : "");
        // 70 coins owned and 30 from the run: going home keeps them although the run did not end
        // in the usual way.
        EXPECT_EQ(Modules::totalCoin, 100);
        EXPECT_EQ(Saved("SaveCoin"), "100");
        EXPECT_FALSE(dialogs.mesPauseGame->activeSelf());
        EXPECT_FALSE(Modules::autoTapPlay);
        EXPECT_FALSE(scorePage->activeSelf());
        EXPECT_FALSE(Modules::showScorePlay);
        EXPECT_EQ(Modules::bonusFirst, 0) << "no first bonus from the home button";
        // Holds in the case without a main page too, so the return to the menu does not depend on
        // the page's own reset.
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_EQ(FakeMainPage::calls,
                  c.withMainPage ? std::vector<std::string>{"ResetGame"} : std::vector<std::string>{});
    }
}

TEST_F(RunDialogs, RatingOpensTheStorePageOnceAndRemembersIt) {
    std::vector<std::string> opened;
    // The hook collects addresses in place of opening them. It refers to the local list, so it is
    // taken off again below, before the list goes out of scope.
    device::SetOpenAddressHook([&](const std::string& url) { opened.push_back(url); });
    // A language other than the first, so the title check would notice a dialog that ignores the
    // setting.
    Modules::indexLanguage = 2;
    GameObject* rate = dialogs.rateBox;
    rate->SetActive(true);
    rate->GetComponent<engine::Animator>()->SetTrigger("TriOpen");
    rate->SendMessage("StartShowMessage");
    EXPECT_EQ(LabelOf(rate, "TextTitle")->text, AllLanguages::menuRate[2]);
    Frames(20);

    ASSERT_TRUE(Click(rate, "ButtonRateClick"));
    device::SetOpenAddressHook({});
    EXPECT_EQ(opened, std::vector<std::string>{content::kStorePageAddress});
    // The mark is kept both in memory and in the saved settings, so it is still known after a
    // restart.
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Saved("SaveRateGame"), "1");
    // The box closes by animation, so it is hidden only some frames after the tap.
    Frames(20);
    EXPECT_FALSE(rate->activeSelf());
}

}  // namespace
