// The consumable buttons of a run: the presses that do nothing, spending and saving the stock,
// closing on the last item, the others dropping into the closed button's place, and the head
// start ending the first-run guide.
#include "RunPanels.h"
#include "localization/AllLanguages.h"
#include "platform/engine/CallByName.h"
#include "shop/ButtonItemBuy.h"

using engine::GameObject;

namespace {

// Stands in for the main page on the main camera: counts the calls to show its panels.
class MissionsPanels : public engine::BehaviourT<MissionsPanels> {
public:
    int shown = 0;
    void ShowMissionsChallenge() { ++shown; }
    // Binds the method for calls by name. The code under test cannot know this local type, and
    // nothing in this file calls the method directly, so the count rises only through the binding.
    KD_CALLABLE_TABLE(MissionsPanels) { KD_BIND(ShowMissionsChallenge); }
};

// Fixture for the consumable buttons. SetUp registers an empty column and turns the guide off, so
// a press meets the guide only where a test switches it on. Tests build buttons with Button(),
// press them directly and advance time with Steps().
class ItemButtons : public RunPanels {
protected:
    void SetUp() override {
        RunPanels::SetUp();
        column = Column("ContainButtonBuy");
        Modules::containButtonBuy = column;
        Modules::gameGuide = "NO";
    }

    // The closing animation drops the other buttons, as the template's does.
    ButtonItemBuy* Button(const char* code, float y = 0) {
        // The height y decides which button lies above which: a later test puts one at 0 and
        // another at 100, so the upper one has somewhere to drop.
        GameObject* panel = Panel(column, {-150, y}, "AddForeDown");
        AddLabel(panel, "Number");
        auto* button = panel->AddComponent<ButtonItemBuy>();
        button->codeItem = code;
        return button;
    }

    static std::string Number(const ButtonItemBuy* button) {
        return button->gameObject().FindChild("Number")->GetComponent<ui::Label>()->text;
    }
    static bool InState(const ButtonItemBuy* button, const char* state) {
        return button->gameObject().GetComponent<engine::Animator>()->IsInState(state);
    }

    GameObject* column = nullptr;
};

// Each row spoils a single condition and leaves the others as a successful press needs them, so a
// failure names the check that broke. The guide row for the head start uses step 4, one short of
// the step 5 at which the last test shows the press being accepted.
TEST_F(ItemButtons, APressOutsidePlayLockedOrDuringTheGuideDoesNothing) {
    struct Case {
        const char* name;
        const char* code;
        StatusGame status;
        bool allowHoverbike;
        const char* guide;
        int step;
        int stock;
    };
    const Case cases[] = {
        {"head start in the start phase", "headStart", StatusGame::start, true, "NO", 0, 3},
        {"score booster in the start phase", "scoreBooster", StatusGame::start, true, "NO", 0, 3},
        {"head start on the balloon flight", "headStart", StatusGame::flyScene, true, "NO", 0, 3},
        {"head start under a roof", "headStart", StatusGame::play, false, "NO", 0, 3},
        {"head start before the guide asks", "headStart", StatusGame::play, true, "YES", 4, 3},
        {"score booster during the guide", "scoreBooster", StatusGame::play, true, "YES", 5, 3},
        {"no head start left", "headStart", StatusGame::play, true, "NO", 0, 0},
        {"no score booster left", "scoreBooster", StatusGame::play, true, "NO", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::allowUseHoverbike = c.allowHoverbike;
        Modules::gameGuide = c.guide;
        Modules::stepGuide = c.step;
        // Both stocks get the same count, so spending from the wrong one would show as well.
        Modules::totalHeadStart = Modules::totalScoreBooster = c.stock;
        ButtonItemBuy* button = Button(c.code);

        button->ClickButton();
        // One step gives the animator the chance to change state, so a closing wrongly begun by
        // the press would be caught below.
        Steps(1);

        EXPECT_EQ(Modules::totalHeadStart, c.stock);
        EXPECT_EQ(Modules::totalScoreBooster, c.stock);
        EXPECT_EQ(Saved("SaveHeadStart"), "");
        EXPECT_EQ(Saved("SaveScoreBooster"), "");
        EXPECT_EQ(Saved("SaveGameGuide"), "");
        EXPECT_EQ(Modules::stepGuide, c.step);
        // "old" is the text the label was built with; a press that acts replaces it with the
        // remaining count.
        EXPECT_EQ(Number(button), "old");
        EXPECT_FALSE(InState(button, "Closing"));
        // Removes this row's button so the next row starts with an empty column.
        engine::Destroy(&button->gameObject());
    }
}

// Starts from a stock of 2 to see both outcomes: the first press leaves 1 and the button stays
// open, the second leaves 0 and closes it. The test sets neither the game status nor the hoverbike
// permission, so it relies on the fixture's starting values allowing a press.
TEST_F(ItemButtons, EachPressSpendsOneAndSavesTheStockAndTheLastClosesTheButton) {
    struct Case {
        const char* code;
        // Points at the live counter in Modules, so one test body can set and read either stock.
        int* stock;
        const char* key;
    };
    for (const Case& c : {Case{"headStart", &Modules::totalHeadStart, "SaveHeadStart"},
                          Case{"scoreBooster", &Modules::totalScoreBooster, "SaveScoreBooster"}}) {
        SCOPED_TRACE(c.code);
        *c.stock = 2;
        ButtonItemBuy* button = Button(c.code);

        button->ClickButton();
        Steps(1);
        EXPECT_EQ(*c.stock, 1);
        EXPECT_EQ(Saved(c.key), "1");
        EXPECT_EQ(Number(button), "1");
        EXPECT_FALSE(InState(button, "Closing"));

        button->ClickButton();
        Steps(1);
        EXPECT_EQ(*c.stock, 0);
        EXPECT_EQ(Saved(c.key), "0");
        EXPECT_EQ(Number(button), "0");
        EXPECT_TRUE(InState(button, "Closing"));

        button->ClickButton();  // closing, and nothing left to spend
        EXPECT_EQ(*c.stock, 0);
        engine::Destroy(&button->gameObject());
    }
}

TEST_F(ItemButtons, TheOtherButtonsDropIntoThePlaceOfAClosedOne) {
    // A stock of 1 makes the single press below the last one, which starts the closing; the
    // booster's 4 are untouched.
    Modules::totalHeadStart = 1;
    Modules::totalScoreBooster = 4;
    ButtonItemBuy* headStart = Button("headStart", 0);
    ButtonItemBuy* booster = Button("scoreBooster", 100);
    Steps(1);

    headStart->ClickButton();
    // At 50 steps a second, 4 steps are 0.08 s, just short of the event at 0.1 s, so the upper
    // button must still be at rest.
    Steps(4);  // into the closing animation, not yet at its event
    EXPECT_TRUE(InState(headStart, "Closing"));
    EXPECT_NEAR(FallSpeed(&booster->gameObject()), 0, 1e-3);

    Steps(5);  // the event at 0.1 s has pushed the others, and a step has moved them
    EXPECT_GT(FallSpeed(&booster->gameObject()), 1);
    EXPECT_NEAR(FallSpeed(&headStart->gameObject()), 0, 1e-3);
}

TEST_F(ItemButtons, TheHeadStartAtTheGuidesLastStepEndsTheGuideAndFlies) {
    Modules::gameGuide = "YES";
    Modules::stepGuide = 5;
    Modules::totalHeadStart = 1;
    // A language other than the first makes the text check below depend on the index really being
    // used.
    Modules::indexLanguage = 3;
    GameObject* guide = engine::CreateObject("PanelGameGuide");
    Modules::panelGameGuide = guide;
    ui::Label* text = AddLabel(guide, "TextGuide");
    ui::Image* pointer = engine::CreateObject("IconItemBuy", guide)->AddComponent<ui::Image>();
    GameObject* camera = engine::CreateObject("MainCamera");
    camera->tag = "MainCamera";
    MissionsPanels* page = camera->AddComponent<MissionsPanels>();
    ButtonItemBuy* button = Button("headStart");

    button->ClickButton();

    // No step runs between the press and these checks, so the guide's end, both saves and the
    // spending must all happen inside ClickButton. Only hiding the guide panel and showing the
    // missions wait.
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(text->text, AllLanguages::playBeginMove[3]);
    EXPECT_FALSE(pointer->enabled());
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Saved("SaveGameGuide"), "NO");
    EXPECT_EQ(Modules::totalHeadStart, 0);
    EXPECT_EQ(Saved("SaveHeadStart"), "0");

    // 45 steps are 0.9 s, so the guide's last text is still up; the next 10 reach 1.1 s, past the
    // one-second delay. The count must then be exactly 1.
    Steps(45);
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_EQ(page->shown, 0);
    Steps(10);  // a second after the press
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_EQ(page->shown, 1);
}

}  // namespace
