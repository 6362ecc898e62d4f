// The score page as the content builder lays it out, entered from the end of a run: the
// new-best celebration (title, count-up, the character running in), equal scores that are no
// new best, and where a tap or the back key leads.
#include <cmath>
#include <memory>
#include <string>

#include "content/ScorePage.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "online/PageAchievement.h"
#include "pages/PageHighScore.h"
#include "pages/dialogs/DialogTestSupport.h"
#include "platform/engine/ClipPlayer.h"
#include "shop/EffectUpScore.h"
#include "shop/PageOpenMysteryBox.h"

using engine::GameObject;

namespace {

// Names of the page roots whose start callback ran, in order. The tests compare the whole vector,
// so a second page that opened by mistake would fail them as surely as a wrong one.
std::vector<std::string> started;

// Takes the place of a real page behind the score page: its start callback does nothing but note
// the page. The component sits on the "MainCamera" child, so the name noted is its parent's, the
// root that MakePageRoot made.
template <class Page>
class FakePage : public engine::BehaviourT<FakePage<Page>, Page> {
public:
    void CallStart() override { started.push_back(this->gameObject().parent()->name); }
};

class ScorePage : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        started.clear();
        MakeMainPage();
        page = content::BuildScorePage();
        Modules::containHighScore = page;
        Modules::containAchievement = MakePageRoot<PageAchievement>("ContainAchievement");
        Modules::containOpenBox = MakePageRoot<PageOpenMysteryBox>("ContainOpenBox");
        // Three characters as templates: the hero behaviour with its code and running clip.
        auto run = std::make_shared<engine::AnimationClip>();
        run->name = "RunNormal";
        // The ids stop at "003". The last test relies on that when it asks for "999" and expects
        // no model.
        for (const char* id : {"001", "002", "003"}) {
            GameObject* hero = world.CreateTemplate(std::string("Hero") + id);
            hero->AddComponent<engine::ClipPlayer>();
            auto* controller = hero->AddComponent<HeroController>();
            controller->idHero = id;
            controller->aniRunNormal = run;
            Modules::listHeroUse.emplace_back(hero);
        }
    }

    template <class Page>
    static GameObject* MakePageRoot(const char* name) {
        GameObject* root = engine::CreateObject(name);
        // Roots start inactive, so an active root later on means that the score page or the end of
        // the run opened it.
        root->SetActive(false);
        engine::CreateObject("MainCamera", root)->AddComponent<FakePage<Page>>();
        return root;
    }
    PageHighScore* Page() const { return page->FindChild("MainCamera")->GetComponent<PageHighScore>(); }
    ui::Label* Score() const { return LabelOf(page, "TextHighScore"); }

    // A run that ends with this score, by the countdown of the save-me offer.
    void EndRun(float score) {
        // The status and the score must be in place before HandleGameOver, which works from them:
        // a score above Modules::totalScore opens the score page, any other goes on to the next
        // page.
        Modules::bonusFirst = 1;
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = score;
        Modules::HandleGameOver();
    }

    GameObject* page = nullptr;
};

TEST_F(ScorePage, ANewBestCountsUpUnderTheTitleWithTheCharacterRunningIn) {
    Modules::indexLanguage = 1;
    Modules::codeHeroUse = "003";
    EndRun(250);

    ASSERT_TRUE(page->activeSelf());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    EXPECT_EQ(Modules::totalScore, 250);
    EXPECT_EQ(LabelOf(page, "TextTitleHighScore")->text, AllLanguages::otherNewHighScore[1]);
    EXPECT_EQ(LabelOf(page, "TextTapToContinue")->text, AllLanguages::otherTapContinue[1]);

    // Ten fixed steps from 0 to the score, the label swelling and turning yellow on the way up.
    ui::Label* score = Score();
    // Read before the first frame, because the label grows while it counts; the later checks are
    // relative to this size.
    const int size = score->fontSize;
    EXPECT_EQ(score->text, "0");
    // Five of the ten steps: 250 * 5 / 10 = 125. The swelling peaks here and is gone again after
    // the other five.
    Frames(5);
    EXPECT_EQ(score->text, "125");
    EXPECT_EQ(score->fontSize, size + 5);
    EXPECT_GT(score->color.r - score->color.b, 0.5f) << "yellow at the top of the count";
    Frames(5);
    EXPECT_EQ(score->text, "250");
    EXPECT_EQ(score->fontSize, size);
    EXPECT_EQ(score->color, engine::Color::White());
    EXPECT_FALSE(score->gameObject().GetComponent<EffectUpScore>()->running());

    // The character chosen, display-only, runs from its start to its place at 3 units a second
    // and stays there.
    GameObject* hero = Page()->myHero.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<HeroController>()->idHero, "003");
    EXPECT_EQ(hero->parent(), page);
    EXPECT_EQ(hero->GetComponent<HeroController>()->onlyShowMenu, 1);
    const engine::ClipPlayer* clips = hero->GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(clips->isPlaying());
    EXPECT_EQ(clips->current()->name, "RunNormal");
    const float distance = (Page()->pointBeginHero - Page()->pointShowHero).Length();
    // At 3 units a second and 0.02 s a frame the model covers 0.06 units a frame: 6 units would
    // take 6 / 3 / 0.02 = 100 frames, and a part of a frame counts as a whole one.
    const int framesToArrive = int(std::ceil(distance / 3.0f / 0.02f));
    // The count-up above has used ten frames already, so this stops two short of arrival, with
    // more than one frame's way (0.06 units) still to go. The 40 frames after it run well past the
    // arrival and would show an overshoot.
    Frames(framesToArrive - 12);
    EXPECT_GT((hero->transform().position() - Page()->pointShowHero).Length(), 0.01f);
    Frames(40);
    EXPECT_EQ(hero->transform().position(), Page()->pointShowHero) << "arrives exactly and stays";
    EXPECT_TRUE(clips->isPlaying()) << "running on the spot";
}

TEST_F(ScorePage, AScoreEqualToTheBestIsNoNewBest) {
    Modules::totalScore = 300;
    EndRun(300);
    EXPECT_FALSE(page->activeSelf());
    // Only the fake achievement page started, and nothing was written under "SaveScore": an equal
    // score skips both the celebration and the save.
    EXPECT_EQ(started, std::vector<std::string>{"ContainAchievement"});
    EXPECT_EQ(Saved("SaveScore"), "");
}

TEST_F(ScorePage, ATapOrTheBackKeyLeadsToTheBoxesFirstOrElseTheLeaderboard) {
    const struct {
        int boxes;
        bool back;
        const char* next;
    } cases[] = {{0, false, "ContainAchievement"},
                 {2, false, "ContainOpenBox"},
                 {0, true, "ContainAchievement"},
                 {1, true, "ContainOpenBox"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.next) + (c.back ? " by the back key" : " by a tap"));
        started.clear();
        // Each pass undoes what the one before left behind: the main page was closed, a next page
        // was opened, and the best score rose to 120. Without the 100 put back, the second run of
        // 120 would equal the best and the score page would stay closed.
        Modules::containMainGame->SetActive(true);
        Modules::containAchievement->SetActive(false);
        Modules::containOpenBox->SetActive(false);
        Modules::totalScore = 100;
        Modules::totalMysteryBox = c.boxes;
        // A marker value. It must turn into "ShowAchievement" when boxes are opened first, so that
        // the achievement page follows them, and must stay untouched when there are none.
        Modules::nextPageOpenBox = "ShopItems";
        EndRun(120);
        ASSERT_TRUE(page->activeSelf());
        Frames(2);  // mid count-up: the tap is taken at once

        if (c.back)
            Frames(1, 0.02f, true);
        else
            ASSERT_TRUE(Click(page, "TapToContinue"));
        EXPECT_FALSE(page->activeSelf());
        EXPECT_EQ(started, std::vector<std::string>{c.next});
        GameObject* next = c.boxes ? Modules::containOpenBox.get() : Modules::containAchievement.get();
        EXPECT_TRUE(next->activeSelf());
        EXPECT_EQ(Modules::nextPageOpenBox, c.boxes ? "ShowAchievement" : "ShopItems");
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
    }
}

TEST_F(ScorePage, EachVisitReplacesTheModelAndRestartsTheCountFromZero) {
    EndRun(500);
    // A Ref rather than a plain pointer, since it can be asked after the object is gone: it turns
    // false once the next visit has destroyed the model.
    const engine::Ref<GameObject> first = Page()->myHero;
    ASSERT_TRUE(first);
    // Three of ten steps leave the first count unfinished, at 150 of 500, so the "0" seen on the
    // second visit proves a restart and not a leftover.
    Frames(3);
    ASSERT_TRUE(Click(page, "TapToContinue"));
    EXPECT_TRUE(first) << "the model stays, hidden with the page, until the next visit";

    Modules::codeHeroUse = "002";
    EndRun(900);
    EXPECT_FALSE(first);
    ASSERT_TRUE(Page()->myHero);
    EXPECT_EQ(Page()->myHero->GetComponent<HeroController>()->idHero, "002");
    EXPECT_EQ(Score()->text, "0");
    Frames(10);
    EXPECT_EQ(Score()->text, "900");

    // A character without a template: no model, the rest as usual.
    Modules::codeHeroUse = "999";
    // No tap closed the page after the 900, so this visit begins with it still open; 1000 beats
    // that best, and the model of "002" must go although nothing takes its place.
    EndRun(1000);
    EXPECT_FALSE(Page()->myHero);
    Frames(10);
    EXPECT_EQ(Score()->text, "1000");
}

}  // namespace
