// Power-ups in a run with the game's own first character and item models: a timed power-up
// lasts its upgraded duration in fixed steps, the magnet pulls the coins within its reach, and a
// jetpack flight collects the floating coins.
#include <gtest/gtest.h>

#include "content/Characters.h"
#include "hero/HeroTestScene.h"
#include "platform/ui/Graphic.h"
#include "shop/PanelShowUseItem.h"
#include "world/HighItemsController.h"

using namespace herotest;
using engine::GameObject;

namespace {

// A timer-bar look as the run's interface has: an icon, a fill and a number.
GameObject* BarTemplate(const char* name) {
    GameObject* bar = engine::World::Current().CreateTemplate(name);
    engine::CreateObject("Icon", bar)->AddComponent<ui::Image>();
    engine::CreateObject("RunTime", bar)->AddComponent<ui::Image>();
    engine::CreateObject("Number", bar)->AddComponent<ui::Label>();
    return bar;
}

// The run scene with the cast's first character and the game's item models, timer bars in
// their container and the pickups' effects.
class CastRun : public HeroScene {
protected:
    HeroController* BuildHero() override {
        const content::CastTemplates cast = content::BuildCastTemplates();
        EXPECT_FALSE(cast.heroes.empty());
        Modules::itemMagnet = cast.itemMagnet;
        Modules::itemShoeLeft = cast.itemShoeLeft;
        Modules::itemShoeRight = cast.itemShoeRight;
        Modules::itemRocket = cast.itemRocket;
        Modules::itemCable = cast.itemCable;
        GameObject* heroObject = engine::Instantiate(*cast.heroes.at(0).get(), nullptr);
        Modules::mainCharacter = heroObject;
        return heroObject->GetComponent<HeroController>();
    }
    void SetUp() override {
        HeroScene::SetUp();
        GameObject* others = engine::CreateObject("PoolOthers");
        others->AddComponent<HighItemsController>();
        Modules::poolOthers = others;
        Modules::containMesItems = engine::CreateObject("ContainMesItems");
        Modules::panelShowEatItemsLeft = BarTemplate("BarLeft");
        Modules::panelShowEatItemsRight = BarTemplate("BarRight");
        Modules::listIconItem.assign(6, nullptr);
        Frames(2);
        StartRun();
    }
};

TEST_F(CastRun, ATimedPowerUpLastsItsUpgradedDurationInFixedSteps) {
    Modules::levelUpgradeMagnet = 4;  // 5 + 12 to 10 + 12 seconds
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    ASSERT_TRUE(Modules::useMagnet);
    ASSERT_NE(Modules::GetChildGameObject(Modules::mainCharacter, "Magnet"), nullptr);
    Frames(1);  // the bar draws its duration before its first step
    const PanelShowUseItem* bar =
        Modules::containMesItems->transform().GetChild(0)->GetComponent<PanelShowUseItem>();
    const int drawn = bar->totalTime;
    EXPECT_GE(drawn, 17 * 50);
    EXPECT_LE(drawn, 22 * 50);
    EXPECT_EQ(drawn % 50, 0);  // whole seconds
    int steps = 0;
    const double start = engine::Time::fixedTime;
    while (Modules::useMagnet && steps < 60 * 30) {
        Frames(1);
        ++steps;
    }
    const double lasted = engine::Time::fixedTime - start;
    // The count, then 0.3 s of closing, then the ending.
    EXPECT_NEAR(lasted, drawn * 0.02 + 0.3, 0.05);
    EXPECT_EQ(Modules::GetChildGameObject(Modules::mainCharacter, "Magnet"), nullptr);
}

TEST_F(CastRun, TheMagnetPullsTheCoinsWithinItsReach) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    // Coins in the next lane, out of the hero's way: only the magnet can take them.
    Segment("    .  .  c\n    .  .  c\n", 2, 4);
    for (int i = 0; i < 240 && Modules::coinPlayer < 4; ++i)
        Frames(1);
    EXPECT_GE(Modules::coinPlayer, 4);
}

TEST_F(CastRun, AJetpackFlightCollectsTheFloatingCoins) {
    Segment("    .  c*  .\n    .  c*  .\n    .  c*  .\n    .  c*  .\n", 30, 20);
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    EXPECT_TRUE(Modules::useRocket);
    int top = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        top = std::max(top, int(heroObject->transform().position().y));
    }
    EXPECT_EQ(top, 20);
    EXPECT_GE(Modules::coinPlayer, 8);  // two a cell
}

}  // namespace
