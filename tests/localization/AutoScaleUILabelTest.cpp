// The self-sizing label: its panel is widthStart plus widthPerUnit per character of the text,
// counted in characters rather than UTF-8 bytes, and the label keeps its margin to the panel.
#include "localization/AutoScaleUILabel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"

using engine::GameObject;

namespace {

// The expected count is in Unicode characters, so it differs from text.size() as soon as the text
// leaves ASCII.
struct WidthCase {
    std::string text;
    std::size_t characters;
};

class AutoScale : public ::testing::TestWithParam<WidthCase> {
protected:
    // Builds canvas, panel and label as parent and child. Only the background is handed to the
    // component; its myText is left unset, and the test expects it to have found the label beside
    // it.
    void SetUp() override {
        GameObject* canvas = engine::CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* panel = engine::CreateObject("Background", canvas);
        panelRect = panel->AddComponent<ui::RectTransform>();
        panelRect->sizeDelta = {200, 48};
        GameObject* text = engine::CreateObject("Text", panel);
        labelRect = text->AddComponent<ui::RectTransform>();
        labelRect->sizeDelta = {180, 40};  // 20 units of margin
        label = text->AddComponent<ui::Label>();
        scale = text->AddComponent<AutoScaleUILabel>();
        scale->background = panelRect;
    }

    // A member of the fixture, so the world exists before SetUp creates objects and lasts until
    // the test is over. The pointers below do not own what they point to.
    engine::World world;
    ui::RectTransform* panelRect = nullptr;
    ui::RectTransform* labelRect = nullptr;
    ui::Label* label = nullptr;
    AutoScaleUILabel* scale = nullptr;
};

TEST_P(AutoScale, PanelGrowsBySevenPerCharacterAndTheLabelKeepsItsMargin) {
    label->text = GetParam().text;
    // One frame both measures the margin from the starting sizes, 200 - 180 = 20, and applies the
    // new width. Resizing before measuring would lose the margin.
    world.Frame(1 / 60.0f);

    EXPECT_EQ(AutoScaleUILabel::CountCharacters(GetParam().text), GetParam().characters);
    EXPECT_EQ(scale->myText.get(), label);
    EXPECT_FLOAT_EQ(scale->deltaWidth, 20);
    // With the default start of 100 and 7 per character, "SHOP" gives 100 + 7 * 4 = 128 for the
    // panel and 108 for the label. An empty text still leaves 100 and 80.
    const float expected = 100 + 7 * float(GetParam().characters);
    EXPECT_FLOAT_EQ(panelRect->width(), expected);
    EXPECT_FLOAT_EQ(labelRect->width(), expected - 20);
    EXPECT_FLOAT_EQ(panelRect->height(), 48) << "heights stay";
    EXPECT_FLOAT_EQ(labelRect->height(), 40);
}

// The last case shows that mark-up counts like visible text: 13 characters of opening tag, 2 of
// text and 8 of closing tag make 23, so the panel becomes 261 wide.
INSTANTIATE_TEST_SUITE_P(Texts, AutoScale,
                         ::testing::Values(WidthCase{"", 0}, WidthCase{"SHOP", 4},
                                           WidthCase{"Русский", 7},      // 14 bytes
                                           WidthCase{"日本語", 3},       // 9 bytes
                                           WidthCase{"Tiếng Việt", 10},  // 14 bytes
                                           WidthCase{"x2 🚀", 4},         // a 4-byte character
                                           WidthCase{"<color=green>OK</color>", 23}));

TEST(AutoScaleUILabel, FollowsTheTextFromFrameToFrame) {
    engine::World world;
    GameObject* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* panel = engine::CreateObject("Background", canvas);
    auto* panelRect = panel->AddComponent<ui::RectTransform>();
    // Panel and label start equally wide, so the measured margin is 0 and both must end at the
    // same width.
    panelRect->sizeDelta = {150, 40};
    GameObject* text = engine::CreateObject("Text", panel);
    text->AddComponent<ui::RectTransform>()->sizeDelta = {150, 40};
    ui::Label* label = text->AddComponent<ui::Label>();
    auto* scale = text->AddComponent<AutoScaleUILabel>();
    scale->background = panelRect;
    // Set before the first frame so that the first resize already uses them in place of the
    // defaults.
    scale->widthStart = 40;
    scale->widthPerUnit = 10;

    label->text = "12";
    world.Frame(1 / 60.0f);
    // 40 + 10 * 2 = 60, less than the initial 150: the panel shrinks as well as grows.
    EXPECT_FLOAT_EQ(panelRect->width(), 60);
    label->text = "12345";
    world.Frame(1 / 60.0f);
    // 40 + 10 * 5 = 90, reached without any call to the component; it reads the text again in the
    // new frame.
    EXPECT_FLOAT_EQ(panelRect->width(), 90);
    EXPECT_FLOAT_EQ(text->GetComponent<ui::RectTransform>()->width(), 90) << "no margin was measured";
}

}  // namespace
