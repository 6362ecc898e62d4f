// The rules of the shop on small scenes: the stock caps and the coin test of a purchase, a price
// that is the catalogue's whatever its label says, the upgrade ladder and its messages, and the
// mystery box's draw and what a reward really grants.
#include <string>

#include "core/ModulesTestSupport.h"
#include "localization/AllLanguages.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "shop/ButtonBuyItem.h"
#include "shop/ButtonDownItem.h"
#include "shop/ButtonUpgradesItem.h"
#include "shop/Catalogue.h"
#include "shop/PageOpenMysteryBox.h"
#include "shop/UpgradesController.h"

using engine::GameObject;

namespace {

// Makes the label on a child object of its own; the fixture's rows hang their texts under the row
// or button this way.
ui::Label* Label(GameObject* parent, const char* name) {
    return engine::CreateObject(name, parent)->AddComponent<ui::Label>();
}

// The purchase and upgrade tests set coins and stock in Modules, build a row with one of the
// helpers and call ButtonClick directly. The first click comes before any frame has run, so a row
// must work from its fields alone; frames are run only to let a message time out.
class ShopRules : public ModulesTest {
protected:
    // The cost label starts out showing the same number as the price field. The note label is
    // where both refusals and the stock line appear.
    ButtonBuyItem* Row(int codeItem, int price) {
        GameObject* row = engine::CreateObject("Row");
        auto* buy = row->AddComponent<ButtonBuyItem>();
        buy->codeItem = codeItem;
        buy->price = price;
        buy->textCost = Label(row, "Cost");
        buy->textCost->text = std::to_string(price);
        buy->textNote = Label(row, "Note");
        buy->textCoin = Label(row, "Coin");
        return buy;
    }
    // row / AllElements / button, as the shop lays an upgrade out.
    ButtonUpgradesItem* UpgradeRow(int codeItem) {
        GameObject* row = engine::CreateObject("Row");
        // The controller sits on the row and the button two levels below it, both with the same
        // codeItem and the same progressBox. That sharing is why the tests can read the bar
        // through the button.
        auto* controller = row->AddComponent<UpgradesController>();
        controller->codeItem = codeItem;
        controller->textCost = Label(row, "Cost");
        controller->progressBox = engine::CreateObject("Bar", row)->AddComponent<ui::Image>();
        GameObject* button = engine::CreateObject("Button", engine::CreateObject("AllElements", row));
        auto* upgrade = button->AddComponent<ButtonUpgradesItem>();
        upgrade->codeItem = codeItem;
        upgrade->progressBox = controller->progressBox;
        upgrade->textNote = Label(button, "Note");
        upgrade->textCoin = Label(button, "Coin");
        // Comes after every field is wired. A test that wants a starting level must put it in
        // Modules before calling this helper, as the full-bar test does.
        controller->LoadDataNow();
        return upgrade;
    }
    // Expected messages are taken from entry 0 of a text, so these tests hold only while the game
    // shows that language.
    static const std::string& En(const AllLanguages::Text& text) { return text[0]; }
};

TEST_F(ShopRules, APurchaseMovesCoinsAndStockUpToTheCapAndIsSavedAtOnce) {
    struct Case {
        const char* name;
        int codeItem;
        int* stock;
        int stockBefore, coins, price;
        int stockAfter, coinsAfter;
        const char* saveKey;
        const AllLanguages::Text* message;  // null: bought
    };
    // The first case pays its last coin: 2000 - 2000 leaves 0 and the purchase still goes through.
    // The others probe both sides of a cap, 10 for head starts and 7 for score boosters, where a
    // refusal must leave coins and stock as they were.
    const Case cases[] = {
        {"hoverboard", 2, &Modules::totalSkis, 5, 2000, 2000, 6, 0, "SaveSkis", nullptr},
        {"the 10th head start", 4, &Modules::totalHeadStart, 9, 5000, 2000, 10, 3000, "SaveHeadStart",
         nullptr},
        {"the 11th head start", 4, &Modules::totalHeadStart, 10, 5000, 2000, 10, 5000, "SaveHeadStart",
         &AllLanguages::shopMaxNumber},
        {"the 8th score booster", 5, &Modules::totalScoreBooster, 7, 5000, 3000, 7, 5000, "SaveScoreBooster",
         &AllLanguages::shopMaxNumber},
        // The coin test comes first, also at the cap.
        {"short of coins at the cap", 5, &Modules::totalScoreBooster, 7, 999, 1000, 7, 999,
         "SaveScoreBooster", &AllLanguages::shopNotEnough},
        {"one coin short", 2, &Modules::totalSkis, 5, 1999, 2000, 5, 1999, "SaveSkis",
         &AllLanguages::shopNotEnough},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the "10" that the 10th head start saves would still be in the store for
        // the 11th, and the check that a refusal writes nothing would fail.
        settings.Clear();
        *c.stock = c.stockBefore;
        Modules::totalCoin = c.coins;
        ButtonBuyItem* row = Row(c.codeItem, c.price);
        row->ButtonClick();
        EXPECT_EQ(*c.stock, c.stockAfter);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        if (c.message) {
            EXPECT_EQ(row->textNote->text, En(*c.message));
            EXPECT_EQ(Saved(c.saveKey), "") << "nothing is written for a refused purchase";
            // The refusal is read before any frame runs. These 60 frames make up one second of
            // game time, after which the note must have returned to the stock line.
            for (int i = 0; i < 60; ++i)
                world.Frame(1 / 60.0f);
            EXPECT_EQ(row->textNote->text, En(AllLanguages::shopTotal) + " " + std::to_string(c.stockAfter))
                << "a second later the stock line is back";
        } else {
            EXPECT_EQ(row->textNote->text, En(AllLanguages::shopTotal) + " " + std::to_string(c.stockAfter));
            EXPECT_EQ(Saved(c.saveKey), std::to_string(c.stockAfter));
            EXPECT_EQ(Saved("SaveCoin"), std::to_string(c.coinsAfter));
        }
    }
}

TEST_F(ShopRules, ThePriceIsTheCatalogueOnesWhateverTheLabelShows) {
    Modules::totalCoin = 10000;
    ButtonBuyItem* row = Row(2, 2000);
    // Texts that would mislead a price read from the label: a separator inside the number, no
    // number at all, a negative one that would add coins, and one too large for a 32-bit int. Each
    // click takes 2000, so the 10000 coins cover all four and leave 2000.
    for (const char* shown : {"2,000", "", "-5", "9999999999"}) {
        SCOPED_TRACE(shown);
        row->textCost->text = shown;
        const int before = Modules::totalCoin;
        row->ButtonClick();
        EXPECT_EQ(Modules::totalCoin, before - 2000);
    }
}

TEST_F(ShopRules, TheUpgradeLadderDoublesFrom500UpToItsCap) {
    // The price is 500 doubled once per level until 256000 at level 9; level 10 repeats that
    // figure instead of doubling again.
    const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    int total = 0;
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(catalogue::UpgradePrice(level), expected[level]) << level;
        // Only levels 0 to 9 can be bought, so level 10 stays out of the sum: 500 * (2^10 - 1) =
        // 511500 for a full ladder.
        if (level < 10) total += catalogue::UpgradePrice(level);
    }
    EXPECT_EQ(total, 511500);
    // Doubling 500 sixty times would not fit even in 64 bits, so the cap has to act before the
    // multiplication can overflow.
    EXPECT_EQ(catalogue::UpgradePrice(60), 256000) << "a level past any ladder does not overflow";
}

TEST_F(ShopRules, AnUpgradeBuysOneLevelThatLengthensTheNextRunsPowerUp) {
    // Enough for the first level at 500, which leaves 999: one coin short of the second at 1000.
    Modules::totalCoin = 1499;
    ButtonUpgradesItem* jetpack = UpgradeRow(0);
    const engine::Vec2 before = Modules::GetTimeItemUse(TypeItems::jetpack);

    jetpack->ButtonClick();
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::totalCoin, 999);
    EXPECT_EQ(Saved("SaveLevelRocket"), "1");
    EXPECT_EQ(Saved("SaveCoin"), "999");
    // The bar fills by a tenth per level, matching the ten levels of the ladder.
    EXPECT_FLOAT_EQ(jetpack->progressBox->fillAmount, 0.1f);
    const engine::Vec2 after = Modules::GetTimeItemUse(TypeItems::jetpack);
    // One level adds the same amount to both components of the time, not just to one of them.
    EXPECT_FLOAT_EQ(after.x - before.x, Modules::timeAddPerLevel);
    EXPECT_FLOAT_EQ(after.y - before.y, Modules::timeAddPerLevel);

    jetpack->ButtonClick();  // the next level costs 1000
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(jetpack->textNote->text, En(AllLanguages::shopNotEnough));
    EXPECT_FALSE(jetpack->progressBox->gameObject().activeSelf()) << "the message stands in the bar's place";
    // After a second the bar is back and the note is empty, unlike a purchase row, whose note
    // returns to the stock line.
    for (int i = 0; i < 60; ++i)
        world.Frame(1 / 60.0f);
    EXPECT_TRUE(jetpack->progressBox->gameObject().activeSelf());
    EXPECT_EQ(jetpack->textNote->text, "");
}

// At the top of the ladder the row says so, whatever the coins: there is nothing left to buy.
TEST_F(ShopRules, AFullBarSaysMaxLevelBeforeCountingTheCoins) {
    // No coins would give the "not enough" message if coins were tested first, and 300000 would
    // cover even the top price of 256000. Both must give the same answer, so the level is tested
    // first here, the reverse of the order in a purchase.
    for (int coins : {0, 300000}) {
        SCOPED_TRACE(coins);
        Modules::levelUpgradeSkis = 10;
        Modules::totalCoin = coins;
        ButtonUpgradesItem* board = UpgradeRow(5);
        board->ButtonClick();
        EXPECT_EQ(board->textNote->text, En(AllLanguages::shopMaxLevel));
        EXPECT_EQ(Modules::levelUpgradeSkis, 10);
        EXPECT_EQ(Modules::totalCoin, coins);
    }
}

TEST_F(ShopRules, TheBoxDrawPicksTheRewardByItsChances) {
    // Both ends of each band of a draw from 0 to 99: 40 values give kind 0, 20 give kind 1, 15
    // each give kinds 2 and 3, and 10 give kind 4.
    const std::pair<int, int> draws[] = {{0, 0},  {39, 0}, {40, 1}, {59, 1}, {60, 2},
                                         {74, 2}, {75, 3}, {89, 3}, {90, 4}, {99, 4}};
    for (auto [r, kind] : draws)
        EXPECT_EQ(PageOpenMysteryBox::KindOfDraw(r), kind) << r;
}

TEST_F(ShopRules, ARewardGrantsWholeHundredsOfCoinsAndNoStockPastItsCap) {
    struct Case {
        const char* name;
        int kind, drawn;
        int* total;
        int before;
        int granted;
        const char* saveKey;
    };
    // Coins go to the nearest hundred but not below 100: 40 would round to 0 and still gives 100,
    // 250 is 2.5 hundreds and gives 200, 351 gives 400. Stock is cut to what fits under the cap: 9
    // head starts plus 2 drawn grants 1.
    const Case cases[] = {
        {"40 coins", 0, 40, &Modules::totalCoin, 0, 100, "SaveCoin"},
        {"99 coins", 0, 99, &Modules::totalCoin, 0, 100, "SaveCoin"},
        {"250 coins, halves to even", 0, 250, &Modules::totalCoin, 0, 200, "SaveCoin"},
        {"351 coins", 0, 351, &Modules::totalCoin, 0, 400, "SaveCoin"},
        {"keys", 1, 3, &Modules::totalKey, 10, 3, "SaveKey"},
        {"hoverboards", 2, 2, &Modules::totalSkis, 5, 2, "SaveSkis"},
        {"head starts up to the cap", 3, 2, &Modules::totalHeadStart, 9, 1, "SaveHeadStart"},
        {"score boosters at the cap", 4, 2, &Modules::totalScoreBooster, 7, 0, "SaveScoreBooster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.total = c.before;
        // The return value is what was really granted, not what was drawn, so a caller that shows
        // the reward can use it.
        EXPECT_EQ(PageOpenMysteryBox::GrantReward(c.kind, c.drawn), c.granted);
        EXPECT_EQ(*c.total, c.before + c.granted);
        // The total is saved even when nothing was granted: the last case expects "7".
        EXPECT_EQ(Saved(c.saveKey), std::to_string(c.before + c.granted));
    }
}

// Rows laid out as the upgrades tab lays them: list / row (layout element) / AllElements / ButDown.
TEST_F(ShopRules, AHeldRowOpensTheOthersCloseAndAPressWhileMovingIsIgnored) {
    GameObject* list = engine::CreateObject("List");
    ButtonDownItem* rows[2];
    ui::LayoutElement* heights[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* row = engine::CreateObject("Row", list);
        heights[i] = row->AddComponent<ui::LayoutElement>();
        heights[i]->preferredHeight = 72;
        GameObject* button = engine::CreateObject("ButDown", engine::CreateObject("AllElements", row));
        rows[i] = button->AddComponent<ButtonDownItem>();
        rows[i]->listItems = list;
        rows[i]->minHeightItem = 72;
        rows[i]->maxHeightItem = 112;
        // No frames run in this test, so start-up is called by hand, once the list and both
        // heights are set.
        rows[i]->Start();
    }
    // Steps both rows together, because opening one row also has to move the other.
    const auto steps = [&](int n) {
        for (int k = 0; k < n; ++k)
            for (ButtonDownItem* row : rows)
                row->FixedUpdate();
    };
    rows[0]->ButtonDown();
    // The 40 units between closed and open take ten steps of 4: five steps give 72 + 20 = 92. The
    // counts of 11 used below allow one step more than a full move.
    steps(5);
    EXPECT_FLOAT_EQ(heights[0]->preferredHeight, 92);
    rows[0]->ButtonUp();  // ignored while it moves
    steps(6);
    EXPECT_FLOAT_EQ(heights[0]->preferredHeight, 112);
    EXPECT_TRUE(rows[0]->statusOpen);

    // Row 0 is still open because its release was dropped, so this press has to open row 1 and
    // close row 0 within the same steps.
    rows[1]->ButtonDown();
    steps(11);
    EXPECT_FLOAT_EQ(heights[1]->preferredHeight, 112);
    EXPECT_FLOAT_EQ(heights[0]->preferredHeight, 72) << "the open row closed";
    EXPECT_FALSE(rows[0]->statusOpen);
    // Row 1 is at rest now, so this release counts and closes it.
    rows[1]->ButtonUp();
    steps(11);
    EXPECT_FLOAT_EQ(heights[1]->preferredHeight, 72);
}

}  // namespace
