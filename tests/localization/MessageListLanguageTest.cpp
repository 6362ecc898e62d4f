// The language list dialog: its rows (the template first, one copy per further language, never
// more on reopening), choosing a language from a row, and the back key.
#include <memory>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "localization/AllLanguages.h"
#include "localization/ButtonLanguage.h"
#include "localization/MessageListLanguage.h"
#include "pages/PageMainGame.h"
#include "platform/engine/Animator.h"
#include "platform/input/Input.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogAnimations.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

using engine::GameObject;

namespace {

// The name matters to the tests, which find the parts of a row with FindChild("Name") and
// FindChild("Avatar").
GameObject* Panel(std::string_view name, GameObject* parent, engine::Vec2 size) {
    GameObject* go = engine::CreateObject(name, parent);
    go->AddComponent<ui::RectTransform>()->sizeDelta = size;
    return go;
}

// Builds the dialog with a content panel whose single child is the template row. The list receives
// only its title and the content, so the template has to be the first child there.
class ListLanguage : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // Stand-ins for the fonts and flags start-up hands over: only which one a label gets
        // matters here, so fonts without faces do.
        for (int i = 0; i < AllLanguages::languageCount; ++i) {
            // The fixture owns the fonts, and the global list holds bare pointers to them. Both
            // lists are filled in language order, because the index of a font or flag is the index
            // of its language.
            fonts.push_back(std::make_unique<text::Font>("Font" + std::to_string(i), "",
                                                         std::vector<const text::FontFace*>{}));
            AllLanguages::listFontLangA.push_back(fonts.back().get());
            AllLanguages::listIconLang.push_back(
                ui::MakeSolidSprite(4, 4, engine::Color::White(), "Flag" + std::to_string(i)));
        }

        GameObject* canvas = engine::CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        dialog = Panel("listLanguageBox", canvas, {400, 600});
        ui::DialogAnimationOptions animation;
        animation.closeEvent = "HideListLanguage";
        animator = ui::AddDialogAnimator(*dialog, animation);
        list = dialog->AddComponent<MessageListLanguage>();
        list->textTitle = Panel("TextTitle", dialog, {300, 50})->AddComponent<ui::Label>();
        content = Panel("Content", dialog, {360, 500});
        content->AddComponent<ui::LayoutGroup>()->spacing = 4;
        list->listContent = content;

        item = Panel("Item", content, {360, 44});
        item->AddComponent<ui::Image>();
        item->AddComponent<ButtonLanguage>();
        item->AddComponent<ui::Button>();
        Panel("Avatar", item, {40, 30})->AddComponent<ui::Image>();
        Panel("Name", item, {200, 40})->AddComponent<ui::Label>();
    }
    void TearDown() override {
        // Clears input state that is shared by the whole process, so a back press cannot leak into
        // the next test.
        input::Input::Reset();
        // These lists are global too. Left filled, they would point to fonts destroyed with this
        // fixture, and the next SetUp would append behind them, so that index 0 would still mean
        // the old font.
        AllLanguages::listFontLangA.clear();
        AllLanguages::listIconLang.clear();
        ModulesTest::TearDown();
    }

    void Frames(int n, bool back = false) {
        for (int i = 0; i < n; ++i) {
            // Pressed before BeginFrame and only in the first round, so a call with back set
            // stands for a single key press however many frames follow.
            if (back && i == 0) input::Input::PressBack();
            input::Input::BeginFrame();
            world.Frame(1 / 60.0f);
        }
    }
    // Opens the dialog as the settings dialog does.
    void Open() {
        dialog->SetActive(true);
        animator->SetTrigger("TriOpen");
        list->StartShowMessage();
        // Thirty frames are half a second, time enough for the opening animation to reach its
        // resting state.
        Frames(30);
        ASSERT_TRUE(animator->IsInState("Shown"));
    }
    // Returns the live child list, not a copy, so its contents change whenever the dialog rebuilds
    // its rows.
    const std::vector<GameObject*>& Rows() const { return content->transform().children(); }

    std::vector<std::unique_ptr<text::Font>> fonts;
    GameObject* dialog = nullptr;
    engine::Animator* animator = nullptr;
    MessageListLanguage* list = nullptr;
    GameObject* content = nullptr;
    GameObject* item = nullptr;
};

TEST_F(ListLanguage, EachLanguageGetsARowInItsOwnFontWithTheTemplateFirst) {
    // Index 7 is Japanese. It should affect only the title; the rows below keep their own
    // languages and fonts.
    Modules::indexLanguage = 7;
    list->StartShowMessage();

    EXPECT_EQ(list->textTitle->text, AllLanguages::menuLanguage[7]);
    EXPECT_EQ(list->textTitle->font, fonts[7].get());
    // The template plus ten copies. No frame has run, so the rows must exist as soon as
    // StartShowMessage returns.
    ASSERT_EQ(Rows().size(), 11u);
    EXPECT_EQ(Rows()[0], item) << "the first row is the template itself";
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        GameObject* row = Rows()[i];
        ui::Label* name = row->FindChild("Name")->GetComponent<ui::Label>();
        EXPECT_EQ(name->text, AllLanguages::listLanguage[i]) << i;
        EXPECT_EQ(name->font, fonts[i].get()) << "language " << i << " is written in its own font";
        EXPECT_EQ(row->FindChild("Avatar")->GetComponent<ui::Image>()->sprite, AllLanguages::listIconLang[i])
            << i;
        auto* choice = row->GetComponent<ButtonLanguage>();
        EXPECT_EQ(choice->indexLang, int(i));
        // Every row, copies included, has to refer to the one dialog it belongs to.
        EXPECT_EQ(choice->listLanguageBox.get(), dialog);
    }
}

TEST_F(ListLanguage, ReopeningReplacesTheCopiesSoTheListNeverGrows) {
    list->StartShowMessage();
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. Row 1 is
    // the first copy; row 0 is the template, which has to survive each reopening.
    const engine::Ref<GameObject> firstCopy = Rows()[1];
    Frames(1);
    list->StartShowMessage();
    EXPECT_FALSE(firstCopy) << "the earlier copies are destroyed";
    Frames(1);
    list->StartShowMessage();
    Frames(1);
    // Counted after a further frame. Three openings that only added copies would give 1 + 3 * 10 =
    // 31 rows.
    ASSERT_EQ(Rows().size(), 11u);
    EXPECT_EQ(Rows()[0], item);
    for (std::size_t i = 1; i < Rows().size(); ++i)
        EXPECT_EQ(Rows()[i]->FindChild("Name")->GetComponent<ui::Label>()->text,
                  AllLanguages::listLanguage[i]);
}

TEST_F(ListLanguage, FewerFlagsThanLanguagesStillGiveEveryRow) {
    // Leaves flags for languages 0 to 2 only, so rows 3 to 10 must be built without reading past
    // the end of the list.
    AllLanguages::listIconLang.resize(3);
    list->StartShowMessage();
    ASSERT_EQ(Rows().size(), 11u) << "a missing flag does not drop the row";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Rows()[i]->FindChild("Avatar")->GetComponent<ui::Image>()->sprite,
                  AllLanguages::listIconLang[i]);
    EXPECT_EQ(Rows()[10]->FindChild("Name")->GetComponent<ui::Label>()->text, AllLanguages::listLanguage[10]);
}

TEST_F(ListLanguage, TappingTheRussianRowSwitchesStoresRelabelsAndClosesTheList) {
    // The main page on the main camera, with one of its labels.
    engine::GameObject* camera = engine::CreateObject("MainCamera");
    camera->tag = "MainCamera";
    auto* page = camera->AddComponent<PageMainGame>();
    auto* tap = engine::CreateObject("TapToPlay")->AddComponent<ui::Label>();
    page->textTapToPlay = tap;
    Frames(1);
    Open();
    // Row 1 is a copy, not the template, so a copy that kept the template's index would choose
    // English here.
    ui::Button* russian = Rows()[1]->GetComponent<ui::Button>();
    ASSERT_TRUE(russian->Click()) << "a copied row is clickable and calls its own ButtonLanguage";

    EXPECT_EQ(Modules::indexLanguage, 1);
    // The short code is stored, not the index, so what is saved does not depend on the order of
    // the list.
    EXPECT_EQ(Saved("SaveSetLanguage"), "RU");
    EXPECT_EQ(tap->text, AllLanguages::menuTapToPlay[1]) << "the main page reads its texts again";
    // The dialog is switched off only when its closing animation has run, so the test gives it
    // half a second.
    Frames(30);
    EXPECT_FALSE(dialog->activeSelf()) << "the list closed";
}

TEST_F(ListLanguage, AMessageWithAnIndexNoRowCarriesChangesNothing) {
    Open();
    // The values just outside both ends of the range 0 to 10. The message is sent by name, as any
    // sender could do, without going through a row.
    for (int bad : {-1, AllLanguages::languageCount}) {
        dialog->SendMessage("ChangeLanguage", bad);
        EXPECT_EQ(Modules::indexLanguage, 0);
        EXPECT_EQ(Saved("SaveSetLanguage"), "") << "nothing stored for " << bad;
    }
    // The same half second in which a valid choice closes the list, so still being active means
    // that no closing was started.
    Frames(30);
    EXPECT_TRUE(dialog->activeSelf());
}

TEST_F(ListLanguage, TheBackKeyClosesTheListOnlyWhileItIsActive) {
    // The key is pressed in a frame where the list is inactive. Open then runs thirty frames in
    // which a remembered press would show up as closing.
    dialog->SetActive(false);
    Frames(1, /*back=*/true);
    Open();
    EXPECT_TRUE(dialog->activeSelf()) << "a back press while the list was hidden must not close it later";

    Frames(1, /*back=*/true);
    // A single frame is enough for the key to start the closing; the dialog disappears only when
    // the animation ends.
    EXPECT_TRUE(animator->IsInState("Close"));
    Frames(30);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(Modules::indexLanguage, 0) << "closing chooses nothing";
}

}  // namespace
