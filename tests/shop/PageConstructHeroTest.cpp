// The character page on a small scene of its own: the lists fill one entry a step and scroll to
// the chosen one only when full, also when the authored scroll positions and voices are fewer
// than the catalogue; buying charges the catalogue price and chooses; and the boards tab still
// has a character to stand on the board after a code with no template was looked at.
#include "core/ModulesTestSupport.h"
#include "hero/HeroController.h"
#include "hero/SkisController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shop/ChangeImageClick.h"
#include "shop/PageConstructHero.h"

using engine::GameObject;

namespace {

// Fixture that builds a catalogue of three characters and three boards, then a page wired to bare
// panels, lists and labels. Tests start the page with CallStart(), press its buttons as methods
// and move it on with Steps().
class CastPage : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        for (const char* id : {"001", "002", "003"}) {
            GameObject* hero = world.CreateTemplate(std::string("Hero") + id);
            auto* card = hero->AddComponent<HeroController>();
            card->idHero = id;
            // Every character costs 9000, which the buying test matches exactly with its coins.
            card->costHero = 9000;
            Modules::listHeroUse.emplace_back(hero);
            GameObject* board = world.CreateTemplate(std::string("Skis") + id);
            board->AddComponent<SkisController>()->idSkis = id;
            Modules::listSkisUse.emplace_back(board);
        }
        GameObject* root = engine::CreateObject("ContainHeroConstruct");
        // Must be set before Content() and Label() are called below, because both hang their
        // objects under this container.
        Modules::containHeroConstruct = root;
        GameObject* camera = engine::CreateObject("MainCamera", root);
        camera->tag = "MainCamera";
        page = camera->AddComponent<PageConstructHero>();
        page->panelBuyHero = engine::CreateObject("PanelBuyHero", root);
        page->panelBuySkis = engine::CreateObject("PanelBuySkis", root);
        page->contentHero = Content("ContentHero");
        page->contentSkis = Content("ContentSkis");
        page->itemTempHero = Entry("ItemTempHero");
        page->itemTempSkis = Entry("ItemTempSkis");
        page->textValueHero = Label("TextValueHero");
        page->textValueSkis = Label("TextValueSkis");
        page->textCoin = Label("TextCoin");
        page->valueScrollHero = {-10};  // fewer than the three characters
        page->valueScrollSkis = {};
    }
    GameObject* Content(const char* name) {
        GameObject* go = engine::CreateObject(name, Modules::containHeroConstruct.get());
        go->AddComponent<ui::RectTransform>();
        return go;
    }
    // Makes the template for a list entry. It carries two images, its own and the one on the Badge
    // child, so a search for an image has to tell them apart.
    GameObject* Entry(const char* name) {
        GameObject* entry = world.CreateTemplate(name);
        entry->AddComponent<ui::Image>();
        entry->AddComponent<ui::Button>();
        entry->AddComponent<ChangeImageClick>();
        engine::CreateObject("Badge", entry)->AddComponent<ui::Image>();
        return entry;
    }
    ui::Label* Label(const char* name) {
        return engine::CreateObject(name, Modules::containHeroConstruct.get())->AddComponent<ui::Label>();
    }
    // Calls the page's FixedUpdate directly instead of running the world, so one step is exactly
    // one update of the page and nothing else moves.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            page->FixedUpdate();
    }
    // Content() creates the lists without children, so the child count is the number of entries
    // filled in so far.
    std::size_t Entries(const engine::Ref<GameObject>& content) {
        return content->transform().children().size();
    }
    float ScrollX(const engine::Ref<GameObject>& content) {
        return ui::GetRect(*content.get())->anchoredPosition().x;
    }

    PageConstructHero* page = nullptr;
};

// Character "003" has index 2, but there is just one authored position, so the scroll must fall
// back to the last one, -10, rather than read past the end. After two steps the list holds two of
// three entries and still stands at 0; the third step fills it and scrolls. The boards have no
// position to fall back to and stay at 0.
TEST_F(CastPage, TheListsFillOneEntryAStepAndScrollWhenFullEvenWithFewerAuthoredPositions) {
    Modules::codeHeroUse = "003";
    page->CallStart();
    Steps(2);
    EXPECT_EQ(Entries(page->contentHero), 2u);
    EXPECT_EQ(ScrollX(page->contentHero), 0) << "not yet scrolled";
    Steps(1);
    EXPECT_EQ(Entries(page->contentHero), 3u);
    EXPECT_EQ(page->indexChooseHero, 2);
    EXPECT_EQ(ScrollX(page->contentHero), -10) << "the last authored position serves the rest";
    page->ButtonBuySkisClick(false);
    Steps(3);
    EXPECT_EQ(Entries(page->contentSkis), 3u);
    EXPECT_EQ(ScrollX(page->contentSkis), 0) << "no positions at all: left where it is";
}

// The coins equal the catalogue price, so the purchase leaves 0. Had the price been read from the
// label's "1", 8999 would remain.
TEST_F(CastPage, BuyingChargesTheCataloguePriceOwnsAndChoosesWhateverTheButtonSays) {
    page->CallStart();
    page->ButtonHeroClick("002");
    page->textValueHero->text = "1";  // the button's text is not the price
    Modules::totalCoin = 9000;
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::codeHeroUse, "002");
    // "001" is not bought here: it was owned already and must stay, with the new code added after
    // it.
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(Saved("SaveBodyHero"), "002");
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(page->textValueHero->text, AllLanguages::heroSelected[0]);
}

TEST_F(CastPage, TheBoardsTabAfterACodeWithNoTemplateStillShowsACharacterOnTheBoard) {
    page->CallStart();
    // The catalogue holds "001" to "003", so this code matches no template and the preview ends up
    // empty.
    page->ButtonHeroClick("999");
    EXPECT_FALSE(page->heroChooseShow) << "no template, no preview";
    page->ButtonBuySkisClick(true);
    // An assertion that stops the test, because the next line dereferences the preview.
    ASSERT_TRUE(page->heroChooseShow) << "the character in use stands on the board";
    // Looking at "999" must not have become the choice: the character shown is the one in use, not
    // the one last looked at.
    EXPECT_EQ(page->heroChooseShow->GetComponent<HeroController>()->idHero, Modules::codeHeroUse);
}

}  // namespace
