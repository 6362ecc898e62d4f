// The power-up timer bars: which bars count when, the drawn duration in steps, the fill, the
// closing and going, a renewal during the closing, the bars above an ended one dropping in its
// column, and every bar going at once when the run is over.
#include <vector>

#include "RunPanels.h"
#include "shop/PanelShowUseItem.h"

using engine::GameObject;

namespace {

// Fixture for the timer bars. Bar() builds a bar by hand in a given slot, and Steps() drives its
// counting, closing and falling at 50 steps a second. One test instead lets Modules create the
// bar, which is why the container is registered there.
class TimerBar : public RunPanels {
protected:
    void SetUp() override {
        RunPanels::SetUp();
        container = Column("ContainMesItems");
        Modules::containMesItems = container;
    }

    PanelShowUseItem* Bar(TypeItems kind, float seconds, int slot = 0) {
        // Even slots stand in the left column and odd ones in the right. The integer division
        // comes before the cast, so both slots of a pair share a height: slots 2 and 3 both give
        // 100, slot 4 gives 200.
        GameObject* panel = Panel(container, {slot % 2 ? 150.0f : -150.0f, float(slot / 2) * 100});
        ui::Image* fill = engine::CreateObject("RunTime", panel)->AddComponent<ui::Image>();
        fill->type = ui::ImageType::filled;
        auto* bar = panel->AddComponent<PanelShowUseItem>();
        bar->codeItemNow = kind;
        // The duration is drawn from a range; equal ends make the result certain.
        bar->timeUseItem = {seconds, seconds};
        bar->numberSlot = slot;
        return bar;
    }

    static float Fill(const PanelShowUseItem* bar) {
        return bar->gameObject().FindChild("RunTime")->GetComponent<ui::Image>()->fillAmount;
    }
    static bool InState(const PanelShowUseItem* bar, const char* state) {
        return bar->gameObject().GetComponent<engine::Animator>()->IsInState(state);
    }

    GameObject* container = nullptr;
};

TEST_F(TimerBar, OnlyTheFlightsCountOutsidePlayOrDuringAFlight) {
    struct Case {
        const char* name;
        TypeItems kind;
        StatusGame status;
        bool rocket, jumper, cable;
        bool counts;
    };
    // The first row is the plain counting case. The next five each change the status or set one
    // flight flag and must stop the count; the last three are flights, which count with their own
    // flag set and even outside play.
    const Case cases[] = {
        {"magnet in play", TypeItems::magnet, StatusGame::play, false, false, false, true},
        {"magnet in the start phase", TypeItems::magnet, StatusGame::start, false, false, false, false},
        {"magnet on the balloon flight", TypeItems::magnet, StatusGame::flyScene, false, false, false, false},
        {"magnet under a jetpack", TypeItems::magnet, StatusGame::play, true, false, false, false},
        {"sneakers on a trampoline", TypeItems::sneaker, StatusGame::play, false, true, false, false},
        {"board on a hoverbike", TypeItems::hoverboard, StatusGame::play, false, false, true, false},
        {"jetpack itself", TypeItems::jetpack, StatusGame::play, true, false, false, true},
        {"jetpack outside play", TypeItems::jetpack, StatusGame::start, true, false, false, true},
        {"hoverbike on the bonus road", TypeItems::hoverbike, StatusGame::bonusEffect, false, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::useRocket = c.rocket;
        Modules::useJumper = c.jumper;
        Modules::useCable = c.cable;
        PanelShowUseItem* bar = Bar(c.kind, 2);  // 100 steps
        Steps(10);
        EXPECT_EQ(bar->totalTime, 100);
        // Ten of 100 steps leave the fill at 0.9; a bar that does not count stays at 0 steps and a
        // full 1.0.
        EXPECT_EQ(bar->runTimeCool, c.counts ? 10 : 0);
        EXPECT_FLOAT_EQ(Fill(bar), c.counts ? 0.9f : 1.0f);
        engine::Destroy(&bar->gameObject());
    }
}

TEST_F(TimerBar, TheDrawnDurationIsWholeSecondsWithHalvesToEven) {
    // Seconds are rounded before being turned into steps: 12.5 goes to the even 12 and gives 600,
    // 13.5 to 14 and gives 700, 12.6 to 13 and gives 650. 0.4 becomes 0, so a zero duration is
    // possible.
    const std::vector<std::pair<float, int>> cases = {{12.5f, 600}, {13.5f, 700}, {12.6f, 650}, {0.4f, 0}};
    PanelShowUseItem* bar = Bar(TypeItems::magnet, 1);
    for (const auto& [seconds, steps] : cases) {
        // A leftover count, so the check for 0 proves that ResetTime starts the count again.
        bar->runTimeCool = 7;
        bar->ResetTime({seconds, seconds});
        EXPECT_EQ(bar->totalTime, steps) << seconds;
        EXPECT_EQ(bar->runTimeCool, 0);
        EXPECT_EQ(bar->timeUseItem, (engine::Vec2{seconds, seconds}));
    }
}

TEST_F(TimerBar, ABarThatRanOutClosesAndGoesAfterAThirdOfASecond) {
    PanelShowUseItem* ranOut = Bar(TypeItems::magnet, 1, 0);  // 50 steps
    PanelShowUseItem* removed = Bar(TypeItems::magnet, 9, 1);
    // Both bars are destroyed during the test, so their end is checked through these references;
    // the raw pointers must not be used after that.
    const engine::Ref<PanelShowUseItem> ranOutRef(ranOut), removedRef(removed);

    Steps(49);
    // Nine seconds are far from over, so this bar closes only because it is told to, one step
    // before the other runs out.
    removed->RemovePanel(false);
    Steps(1);
    EXPECT_EQ(ranOut->runTimeCool, 50);
    EXPECT_FLOAT_EQ(Fill(ranOut), 0);
    EXPECT_FALSE(ranOut->closing());  // the step that completes the count only counts
    EXPECT_TRUE(removed->closing());
    EXPECT_FALSE(removed->handleContent);

    Steps(1);
    EXPECT_TRUE(ranOut->closing());
    EXPECT_TRUE(InState(ranOut, "Closing"));
    EXPECT_TRUE(InState(removed, "Closing"));
    Steps(13);  // 0.28 s into the first closing
    EXPECT_TRUE(removedRef);
    EXPECT_TRUE(ranOutRef);
    // Three more steps bring the closings to about 0.34 s and 0.32 s, both past the 0.3 s after
    // which a bar goes.
    Steps(3);
    EXPECT_FALSE(removedRef);
    EXPECT_FALSE(ranOutRef);
    EXPECT_EQ(container->transform().childCount(), 0);
}

// Taking the power-up again during the last 0.3 s must not let the old closing take the bar
// (and the power-up's ending) away.
TEST_F(TimerBar, TakingThePowerUpAgainWhileItsBarClosesKeepsTheBar) {
    // Here Modules creates the bar, so it needs a template for each side. The letter at index 3,
    // right after "Bar", picks which one is set.
    for (const char* name : {"BarLeft", "BarRight"}) {
        GameObject* look = world.CreateTemplate(name);
        look->AddComponent<ui::RectTransform>()->sizeDelta = {100, 50};
        look->AddComponent<ui::Body2D>();
        look->AddComponent<engine::Animator>()->controller = OpenCloseController();
        engine::CreateObject("RunTime", look)->AddComponent<ui::Image>();
        (name[3] == 'L' ? Modules::panelShowEatItemsLeft : Modules::panelShowEatItemsRight) = look;
    }
    Modules::timeUseMagnet = {1, 1};
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    ASSERT_EQ(container->transform().childCount(), 1);
    // The template has no PanelShowUseItem, so finding one here shows that SetPanelShowItem added
    // it.
    auto* bar = container->transform().GetChild(0)->GetComponent<PanelShowUseItem>();
    const engine::Ref<PanelShowUseItem> alive(bar);
    // 50 steps use up the second and the 51st starts the closing; 5 more leave it about 0.1 s in,
    // with the bar still there to be renewed.
    Steps(51);
    ASSERT_TRUE(bar->closing());
    Steps(5);

    Modules::timeUseMagnet = {2, 2};
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    // 20 steps are 0.4 s, while the old closing had only about 0.2 s left. The same bar must
    // survive, with no second one beside it, and its count of 20 shows that it restarted from 0 at
    // the renewal.
    Steps(20);  // well past the end of the old closing
    ASSERT_TRUE(alive);
    EXPECT_EQ(container->transform().childCount(), 1);
    EXPECT_FALSE(bar->closing());
    EXPECT_EQ(bar->totalTime, 100);
    EXPECT_EQ(bar->runTimeCool, 20);
    EXPECT_TRUE(InState(bar, "Opened"));

    // The renewed time runs out and closes as any other.
    Steps(81);
    // 20 and 81 steps make 101, one past the renewed 100, so the closing has just begun.
    EXPECT_TRUE(bar->closing());
    Steps(16);
    EXPECT_FALSE(alive);
}

TEST_F(TimerBar, AnEndedBarLetsTheBarsAboveItInItsColumnDropOneRow) {
    std::vector<PanelShowUseItem*> bars;
    for (int slot = 0; slot < 6; ++slot)
        bars.push_back(Bar(TypeItems::magnet, 30, slot));
    Steps(1);
    for (PanelShowUseItem* bar : bars) {
        EXPECT_GT(FallSpeed(&bar->gameObject()), 1) << "new bar in slot " << bar->numberSlot;
        // New bars fall at first. Stopping them here means that any speed measured later comes
        // from the removal alone.
        StandStill(&bar->gameObject());
    }

    bars[1]->RemovePanel(false);  // the lowest bar of the right column
    Steps(19);                    // closing, gone after 0.3 s, and one step for the pushes

    EXPECT_EQ(container->transform().childCount(), 5);
    // Indexed by the original slot. With slot 1 gone, 3 becomes 1 and 5 becomes 3, while the left
    // column keeps its numbers. The -1 is a filler for the removed bar.
    const int slots[] = {0, -1, 2, 1, 4, 3};
    const bool drops[] = {false, false, false, true, false, true};
    // Leaves out index 1, whose bar has been destroyed and whose pointer is no longer valid.
    for (int i : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(bars[i]->numberSlot, slots[i]) << "bar from slot " << i;
        if (drops[i])
            EXPECT_GT(FallSpeed(&bars[i]->gameObject()), 1) << "bar from slot " << i;
        else
            EXPECT_NEAR(FallSpeed(&bars[i]->gameObject()), 0, 1e-3) << "bar from slot " << i;
    }
}

TEST_F(TimerBar, WhenTheRunIsOverEveryBarGoesAtOnce) {
    Bar(TypeItems::sneaker, 5, 0);
    PanelShowUseItem* closing = Bar(TypeItems::magnet, 5, 1);
    Bar(TypeItems::xpoint, 5, 3);
    Steps(1);
    // Puts one bar in the middle of its closing, so the end of the run is tested on a closing bar
    // as well as on counting ones.
    closing->RemovePanel(true);
    Steps(1);
    ASSERT_TRUE(closing->closing());

    Modules::statusGame = StatusGame::over;
    // A single step must clear them all, without the usual 0.3 s of closing.
    Steps(1);
    EXPECT_EQ(container->transform().childCount(), 0);
}

}  // namespace
