// The interface layer without a GPU: rectangles, hit testing and clicks, the quads of images and
// filled images, layouts, dialog animations, controls and the panel stacking.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogAnimations.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/MirrorLayout.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

using namespace engine;
using namespace ui;

namespace {
// Makes an object with a RectTransform of the given size and anchored position. The tests that
// leave anchors and pivot alone count on both being the parent's and the panel's own centre: in a
// 480 by 800 canvas, position (0, -200) puts the panel's centre at (240, 200), measured from the
// bottom left.
GameObject* Panel(std::string_view name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0}) {
    GameObject* go = CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return go;
}

// A parentless object with a Canvas. The tests work out their numbers for a canvas of 480 by 800
// units with y growing upwards.
GameObject* CanvasRoot() {
    GameObject* root = CreateObject("Canvas");
    root->AddComponent<Canvas>();
    return root;
}

// Runs n frames of a sixtieth of a second, so 30 are half a second and 180 are three seconds.
// Input begins its frame before the world runs its own, so that what the tests queued is there for
// the frame to read.
void Frames(World& w, int n) {
    for (int i = 0; i < n; ++i) {
        input::Input::BeginFrame();
        w.Frame(1 / 60.f);
    }
}
}  // namespace

// World is declared before EventSystem, so it is built first and destroyed last. Input is reached
// through static calls and outlives a test, which is why TearDown resets it: a tap left over from
// one test must not reach the next.
class Interface : public ::testing::Test {
protected:
    World world;
    EventSystem events;
    void TearDown() override { input::Input::Reset(); }
};

TEST_F(Interface, RectanglesFollowAnchorsPivotAndParent) {
    GameObject* root = CanvasRoot();
    GameObject* bar = Panel("Bar", root, {0, 60});
    auto* rt = bar->GetComponent<RectTransform>();
    // Anchors that lie apart stretch the bar: its width is the 480 between them plus a sizeDelta
    // of 0. Vertically they meet at the top, so 60 is the height itself, and a pivot at the upper
    // edge hangs the bar down from 800 to 740.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    Rect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.width, 480);
    EXPECT_FLOAT_EQ(r.y, 740);  // a 60-unit strip along the top
    GameObject* icon = Panel("Icon", bar, {40, 40}, {10, 0});
    Rect ir = icon->GetComponent<RectTransform>()->CanvasRect();
    // The icon hangs from the bar's centre, (240, 770), not the canvas's. Half its size goes off
    // each way and the 10 is its own offset, giving (230, 750).
    EXPECT_FLOAT_EQ(ir.x, 240 - 20 + 10);
    EXPECT_FLOAT_EQ(ir.y, 770 - 20);
}

TEST_F(Interface, TheTopmostGraphicTakesTheTapAndAButtonClicksOnRelease) {
    GameObject* root = CanvasRoot();
    GameObject* back = Panel("Back", root, {480, 800});
    back->AddComponent<Image>();
    GameObject* play = Panel("ClickPlayGame", root, {200, 80}, {0, -200});
    play->AddComponent<Image>();
    int clicks = 0;
    play->AddComponent<Button>()->onClick = [&] { ++clicks; };
    // Canvas (240, 600) from the top is (240, 200) from the bottom: the button's centre.
    EXPECT_EQ(EventSystem::HitTest({240, 200}), play);
    // This point lies above the button, whose top edge is at 240, so the hit falls through to the
    // full-size panel behind it.
    EXPECT_EQ(EventSystem::HitTest({240, 700}), back);
    input::Input::QueueTap({240, 600});
    Frames(world, 3);
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released elsewhere: no click.
    events.PointerDown({240, 600});
    // 100 from the top is 700 from the bottom, over the back panel. The release has to land on the
    // pressed button for the click to count.
    events.PointerUp({240, 100});
    EXPECT_EQ(clicks, 1);
    // The count stays at 1 from here on: the same tap that clicked before is expected to do
    // nothing to a button that is not interactable.
    play->GetComponent<Button>()->interactable = false;
    input::Input::QueueTap({240, 600});
    Frames(world, 3);
    EXPECT_EQ(clicks, 1);
    // A scaled-down parent shrinks what can be hit.
    play->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The scale is set on the button itself. Its half width shrinks from 100 to 50 around the same
    // centre, so a point 90 to the right was inside before and is outside now.
    EXPECT_EQ(EventSystem::HitTest({240 + 90, 200}), back);
}

// Canvases stack by sorting order, and a root made later draws over one of the same order: a
// tap goes to what is seen on top, and the quads come out in the order they are drawn.
TEST_F(Interface, CanvasesStackBySortingOrderThenByTheOrderTheyWereMade) {
    // Roots in the order they are made; the index of a root divided by 4 is the red of its cover.
    // Orders 0, 5, 0 and -2 get reds 0, 0.25, 0.5 and 0.75.
    std::vector<GameObject*> roots;
    for (const int order : {0, 5, 0, -2}) {
        GameObject* root = CanvasRoot();
        root->GetComponent<Canvas>()->sortingOrder = order;
        // Told apart in the quads by their red.
        Panel("Cover", root, {480, 800})->AddComponent<Image>()->color = {float(roots.size()) / 4, 0, 0, 1};
        roots.push_back(root);
    }
    // Collect is used without a GPU or fonts, hence the two null pointers. That is enough here
    // because the panels carry images and no labels.
    UiRenderer collector(nullptr, nullptr);
    std::vector<render::UiQuad> quads;
    // Each step names the root expected on top and how many covers are left. Order 5 comes first,
    // then the later of the two roots of order 0, then the earlier, then -2; after that nothing
    // can be hit.
    const std::vector<std::pair<GameObject*, std::size_t>> cases{
        {roots[1], 4}, {roots[2], 3}, {roots[0], 2}, {roots[3], 1}, {nullptr, 0}};
    for (const auto& [top, drawn] : cases) {
        SCOPED_TRACE(drawn);
        GameObject* hit = EventSystem::HitTest({240, 400});
        // The hit is the cover panel, so its parent is the canvas root to compare.
        EXPECT_EQ(hit ? hit->parent() : nullptr, top);
        collector.Collect(quads);
        ASSERT_EQ(quads.size(), drawn);
        std::vector<float> reds;
        for (const render::UiQuad& quad : quads)
            reds.push_back(quad.colors[0].r);
        // Checks the drawing order from the colours alone. Red times 4, rounded, gives back the
        // root's index (0.75 gives 3), which leads to its sorting order; between equal orders the
        // smaller red was made earlier and must be drawn earlier. With four covers the reds run
        // 0.75, 0, 0.5, 0.25.
        EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end(), [&](float a, float b) {
            const auto order = [&](float red) {
                return roots[std::size_t(red * 4 + 0.5f)]->GetComponent<Canvas>()->sortingOrder;
            };
            return order(a) < order(b) || (order(a) == order(b) && a < b);
        }));
        if (top) {
            // The last quad is drawn over the others, so it has to belong to the same root that
            // took the hit.
            EXPECT_FLOAT_EQ(reds.back(),
                            float(std::find(roots.begin(), roots.end(), top) - roots.begin()) / 4);
            // Hiding the top root uncovers the next one for the following step, and its cover must
            // drop out of the quads as well.
            top->SetActive(false);
        }
    }
}

TEST_F(Interface, AButtonThatCannotBeUsedIsDrawnGreyedWithItsCaption) {
    GameObject* root = CanvasRoot();
    GameObject* go = Panel("Button", root, {120, 40});
    go->AddComponent<Image>()->color = Color{1, 0.5f, 0, 1};
    auto* button = go->AddComponent<Button>();
    GameObject* icon = Panel("Icon", go, {20, 20});
    icon->AddComponent<Image>();
    UiRenderer renderer(nullptr, nullptr);
    std::vector<render::UiQuad> quads;
    renderer.Collect(quads);
    // The parent's quad comes before the child's: quads[0] is the button's own image and quads[1]
    // the icon on it.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].colors[0].g, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].colors[0].a, 1);

    button->interactable = false;
    // The same vector is passed again and still has to hold two quads, so Collect is expected to
    // replace its contents rather than add to them.
    renderer.Collect(quads);
    ASSERT_EQ(quads.size(), 2u);
    for (const render::UiQuad& q : quads)
        for (const Color& c : q.colors)
            EXPECT_FLOAT_EQ(c.a, button->disabledColor.a);
    // The grey is multiplied into the image's own colour rather than put in its place: the green
    // of 0.5 is scaled by the disabled colour's green. The icon is white, so it shows the disabled
    // colour itself.
    EXPECT_FLOAT_EQ(quads[0].colors[0].g, 0.5f * button->disabledColor.g);
    EXPECT_FLOAT_EQ(quads[1].colors[0].r, button->disabledColor.r) << "the icon greys with it";
}

TEST_F(Interface, ACanvasLaysOutBelowTheStripAnOverlayKeeps) {
    GameObject* game = CanvasRoot();
    GameObject* title = Panel("Title", game, {200, 60}, {0, -40});
    GetRect(*title)->SetAnchors({0.5f, 1}, {0.5f, 1});
    GameObject* fill = Panel("Fill", game, {0, 0});
    GetRect(*fill)->Stretch();
    GameObject* overlay = CanvasRoot();
    overlay->GetComponent<Canvas>()->drawsReservedStrip = true;
    GameObject* strip = Panel("Strip", overlay, {0, 50}, {0, -25});
    GetRect(*strip)->SetAnchors({0, 1}, {1, 1});

    // The title's centre is 40 below the top and half its height is 30, so its lower edge is at
    // 730. A strip of 50 lowers the top to 750 and the edge to 680.
    EXPECT_FLOAT_EQ(GetRect(*title)->CanvasRect().y, 800 - 40 - 30);
    Canvas::reservedTop = 50;
    EXPECT_FLOAT_EQ(GetRect(*title)->CanvasRect().y, 750 - 40 - 30) << "the top-anchored title moves down";
    EXPECT_FLOAT_EQ(GetRect(*fill)->CanvasRect().height, 750);
    // Centred 25 below the full screen's top and 50 high, the strip fills 750 to 800, just the
    // part the game's canvas gave up.
    const Rect s = GetRect(*strip)->CanvasRect();
    EXPECT_FLOAT_EQ(s.y, 750) << "the overlay's own canvas keeps the whole screen";
    EXPECT_FLOAT_EQ(s.width, 480);
    // reservedTop is static and the fixture's TearDown resets only input, so a value left here
    // would shift the layouts of later tests.
    Canvas::reservedTop = 0;
    EXPECT_FLOAT_EQ(GetRect(*fill)->CanvasRect().height, 800);
}

TEST_F(Interface, FilledImagesCutTheirQuadAndUvs) {
    GameObject* root = CanvasRoot();
    GameObject* bar = Panel("Progress", root, {200, 20});
    auto* img = bar->AddComponent<Image>();
    img->type = ImageType::filled;
    img->fillMethod = FillMethod::horizontal;
    img->fillAmount = 0.25f;
    UiRenderer renderer(nullptr, nullptr);
    std::vector<render::UiQuad> quads;
    renderer.Collect(quads);
    ASSERT_EQ(quads.size(), 1u);
    // A bar 200 wide around x = 240 runs from 140 to 340. A quarter of it ends at 190, and the
    // texture is cut at the same quarter, so the picture is cropped and not squeezed.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 140);  // left edge
    EXPECT_FLOAT_EQ(quads[0].corners[1].x, 190);  // a quarter of 200
    EXPECT_FLOAT_EQ(quads[0].uvs[1].x, 0.25f);
    img->fillAmount = 0;
    renderer.Collect(quads);
    // An empty fill gives no quad at all, not one of zero width.
    EXPECT_TRUE(quads.empty());
    img->fillMethod = FillMethod::radial360;
    img->fillAmount = 0.5f;
    renderer.Collect(quads);
    EXPECT_EQ(quads.size(), 24u);  // half of the wedges
    // A fading group and an inactive object hide what is below them.
    bar->AddComponent<CanvasGroup>()->alpha = 0;
    // The group sits on the bar itself and the fill is still a half, so the quads vanish because
    // of the alpha alone.
    renderer.Collect(quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(Interface, LayoutGroupsStackChildrenAndFitTheirContent) {
    GameObject* root = CanvasRoot();
    GameObject* content = Panel("Content", root, {300, 10});
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 10;
    layout->fitContent = true;
    for (int i = 0; i < 3; ++i)
        Panel("Item", content, {300, 50});
    // An inactive child must take neither height nor spacing; counted in, it would make the
    // content 230 high instead of 170.
    Panel("Hidden", content, {300, 50})->SetActive(false);
    layout->Arrange();
    // Three items of 50 and two gaps of 10 make 170, replacing the height of 10 the panel was made
    // with. The spacing goes between items and not around them.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->height(), 170);
    Rect second = content->transform().GetChild(1)->GetComponent<RectTransform>()->CanvasRect();
    Rect first = content->transform().GetChild(0)->GetComponent<RectTransform>()->CanvasRect();
    // y grows upwards, so the first child stands higher than the second, by one item and one gap.
    EXPECT_FLOAT_EQ(first.y - second.y, 60);
}

TEST_F(Interface, DialogsPopOpenAndCloseWhilePausedWhenUnscaled) {
    GameObject* root = CanvasRoot();
    GameObject* dialog = Panel("mesPauseGame", root, {300, 300});
    DialogAnimationOptions options;
    // Lets the dialog's animation run on real time; on game time it would stand still once
    // timeScale is 0.
    options.unscaledTime = true;
    Animator* a = AddDialogAnimator(*dialog, options);
    // One frame with no trigger sent: the dialog has to start out invisible.
    Frames(world, 1);
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha, 0);
    Time::timeScale = 0;
    a->SetTrigger("TriOpen");
    // Half a second of frames while the game is paused, within which the opening has to finish and
    // the scale settle at exactly 1.
    Frames(world, 30);
    EXPECT_TRUE(a->IsInState("Shown"));
    EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 1);
    a->SetTrigger("TriClose");
    Frames(world, 30);
    EXPECT_TRUE(a->IsInState("Closed"));
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha, 0);
    // timeScale is static too, so it is put back before another test runs with a stopped clock.
    Time::timeScale = 1;
}

TEST_F(Interface, SlidersAndInputFields) {
    GameObject* root = CanvasRoot();
    GameObject* s = Panel("Sensitivity", root, {200, 30});
    s->AddComponent<Image>();
    auto* slider = s->AddComponent<Slider>();
    // -1 lies outside the values checked here, so it shows that the callback has not run. Setting
    // the value without notifying must leave it at -1.
    float seen = -1;
    slider->onValueChanged = [&](float v) { seen = v; };
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, -1);
    // The slider spans 140 to 340, so 150 units in is 150 / 200 = 0.75. The height of 400 is the
    // middle of the canvas whichever end it is measured from.
    events.PointerDown({140 + 150, 400});  // three quarters along
    events.PointerUp({140 + 150, 400});
    EXPECT_NEAR(seen, 0.75f, 1e-4);

    GameObject* f = Panel("NameField", root, {200, 40}, {0, -100});
    f->AddComponent<Image>();
    auto* field = f->AddComponent<InputField>();
    field->characterLimit = 5;
    // The field's centre is 300 from the bottom, which pointer positions, counted from the top,
    // give as 500. The press and release give it focus, and the static typing calls below name no
    // field, so they depend on that.
    events.PointerDown({240, 500});
    events.PointerUp({240, 500});
    ASSERT_TRUE(field->focused());
    InputField::TypeText("Ví");
    InputField::TypeText("\x07");  // control characters never enter a name
    InputField::TypeText("dụ");
    InputField::TypeText("xyz");  // over the limit
    // The limit of 5 counts characters and not bytes, since the accented letters make this name
    // longer than five bytes in UTF-8. Of the piece that goes over the limit, no part is kept.
    EXPECT_EQ(field->text(), "Vídụ");
    InputField::Backspace();
    // One Backspace takes away the whole accented letter, not just the last of its bytes.
    EXPECT_EQ(field->text(), "Víd");
    std::string submitted;
    field->onEndEdit = [&](const std::string& t) { submitted = t; };
    InputField::Submit();
    EXPECT_EQ(submitted, "Víd");
}

TEST_F(Interface, PanelsFallAndStackOnAFloor) {
    // Made before the bodies and kept for the whole test. No call is made on it directly; the
    // frames move the panels.
    Physics2D physics;
    GameObject* root = CanvasRoot();
    GameObject* floor = Panel("Floor", root, {200, 20}, {0, -300});
    floor->AddComponent<Body2D>()->isStatic = true;
    GameObject* a = Panel("BarA", root, {100, 50}, {0, 0});
    a->AddComponent<Body2D>();
    GameObject* b = Panel("BarB", root, {100, 50}, {0, 100});
    b->AddComponent<Body2D>();
    // Three seconds for both panels to fall and settle. The first starts with its lower edge at
    // 375 and has 265 to fall to the floor's top at 110; the second starts 50 above it.
    Frames(world, 180);
    Rect fa = a->GetComponent<RectTransform>()->CanvasRect();
    Rect fb = b->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(fa.y, 100 + 10, 2.0);   // resting on the floor's top (centre 100, half height 10)
    EXPECT_NEAR(fb.y, fa.y + 50, 2.0);  // and the second on the first
}

TEST_F(Interface, AWordTooLongForItsBoxIsDrawnSmallerRatherThanBroken) {
    text::FontLibrary fonts;
    const text::Font* font = fonts.FontFor(0, text::FontStyle::regular);
    if (!font) GTEST_SKIP() << "no font on this machine";
    GameObject* root = CanvasRoot();
    auto* label = Panel("Caption", root, {120, 60})->AddComponent<Label>();
    label->font = font;
    label->fontSize = 28;
    UiRenderer renderer(nullptr, &fonts);
    struct Case {
        const char* text;
        bool shrinks;
    };
    for (const Case& c : {Case{"SHOP", false}, Case{"HERAUSFORDERUNG", true}, Case{"TOP RUN", false}}) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        // The last arguments are the wanted size and the width of the box. Only a word that cannot
        // fit that width brings the size down; \"TOP RUN\" can break at its space and so keeps 28.
        const int size = renderer.FittedPixelSize(*label, font, 28, 120);
        if (c.shrinks) {
            EXPECT_LT(size, 28);
            EXPECT_GE(size, label->minFontSize);
            EXPECT_EQ(renderer.LayoutOf(*label, 120, 60).lines, 1) << "the word stays whole";
        } else {
            EXPECT_EQ(size, 28);
        }
    }
    label->wrap = false;  // a label that does not wrap keeps its size
    label->text = "HERAUSFORDERUNG";
    // The same word that shrank above: without wrapping, the width of the box does not bring the
    // size down.
    EXPECT_EQ(renderer.FittedPixelSize(*label, font, 28, 120), 28);

    // Japanese has no spaces but breaks between its characters: a long line wraps at full size.
    label->wrap = true;
    label->text = "タップしてプレイ、コインを集めよう";
    const text::Font* japanese = fonts.FontFor(7, text::FontStyle::regular);
    // A font for the first language was found by now, so a missing one here fails the test instead
    // of skipping it, and the null pointer goes no further.
    ASSERT_TRUE(japanese);
    label->font = japanese;
    EXPECT_EQ(renderer.FittedPixelSize(*label, japanese, 28, 120), 28);
    EXPECT_GE(renderer.LayoutOf(*label, 120, 60).lines, 2);
}

// Larger text: a quarter larger where the box has room; where it has not, as large as still
// fits, and never smaller than the label is without it.
TEST_F(Interface, LargerTextGrowsWhereItFitsAndNeverBelowItsOwnSize) {
    text::FontLibrary fonts;
    const text::Font* font = fonts.FontFor(0, text::FontStyle::regular);
    if (!font) GTEST_SKIP() << "no font on this machine";
    GameObject* root = CanvasRoot();
    auto* label = Panel("Caption", root, {200, 60})->AddComponent<Label>();
    label->font = font;
    label->fontSize = 28;
    UiRenderer renderer(nullptr, &fonts);
    struct Case {
        const char* text;
        bool wrap;
        float width, height;
        bool full;  // room for the whole quarter
    };
    // The box measured against is the one given here, not the panel's 200 by 60. SETTINGS cannot
    // wrap and is held back by the width; the long sentence wraps and is held back by the height.
    for (const Case& c : {Case{"SHOP", false, 200, 60, true}, Case{"SETTINGS", false, 150, 40, false},
                          Case{"Collect coins and keys on the way", true, 200, 60, false},
                          Case{"Collect coins", true, 300, 120, true}}) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        label->wrap = c.wrap;
        ui::SetTextScale(1);
        const text::TextLayout plain = renderer.LayoutOf(*label, c.width, c.height);
        ui::SetTextScale(1.25f);
        const text::TextLayout large = renderer.LayoutOf(*label, c.width, c.height);
        // The text scale is set globally, so it goes back to 1 before the checks and does not
        // reach the next case or test.
        ui::SetTextScale(1);
        if (c.full) {
            // A quarter more would be 35 pixels for 28. The margin of 8 percent of the plain
            // height leaves room for rounding while still telling full growth from none.
            EXPECT_NEAR(large.height, plain.height * 1.25f, plain.height * 0.08f);
        } else {
            EXPECT_GE(large.height, plain.height);
            // Text that already overflows its box at the normal size may stay as large as it was,
            // so the limit is the larger of the box and the plain layout.
            EXPECT_LE(large.width, std::max(c.width, plain.width) + 0.5f);
            EXPECT_LE(large.height, std::max(c.height, plain.height) + 0.5f);
        }
    }
}

// A dialog row read from the right: the caption takes the right end with its text aligned there,
// the button the left; a slider keeps filling from the left; twice gives the layout back.
TEST_F(Interface, MirroredLayoutSwapsSidesAndComesBackWhole) {
    GameObject* root = CanvasRoot();
    // The dialog is 30 off centre, from 70 to 470. Centred, it would look the same whether or not
    // the root itself had been mirrored.
    GameObject* dialog = Panel("Dialog", root, {400, 600}, {30, 0});
    GameObject* caption = Panel("Caption", dialog, {200, 60}, {20, -100});
    auto* c = GetRect(*caption);
    c->SetAnchors({0, 1}, {0, 1});
    c->pivot = {0, 1};
    auto* label = caption->AddComponent<Label>();
    label->alignment = TextAnchor::middleLeft;
    GameObject* button = Panel("Button", dialog, {150, 50}, {-10, -100});
    GetRect(*button)->SetAnchors({1, 1}, {1, 1});
    GetRect(*button)->pivot = {1, 1};
    GameObject* centred = Panel("Title", dialog, {300, 60}, {0, -20});
    centred->AddComponent<Label>();  // middleCenter
    GameObject* sliderGo = Panel("Slider", dialog, {200, 20}, {-10, -200});
    GetRect(*sliderGo)->SetAnchors({1, 1}, {1, 1});
    GetRect(*sliderGo)->pivot = {1, 0.5f};
    sliderGo->AddComponent<Slider>();
    GameObject* fill = Panel("Fill", sliderGo, {0, 0});
    GetRect(*fill)->SetAnchors({0, 0}, {0.3f, 1});

    const auto rectOf = [](GameObject* go) { return GetRect(*go)->CanvasRect(); };
    // Taken before anything moves; the lambda reads the rectangle anew at each call, so later
    // calls give the current places.
    const Rect box = rectOf(dialog), captionBefore = rectOf(caption), buttonBefore = rectOf(button),
               titleBefore = rectOf(centred), sliderBefore = rectOf(sliderGo), fillBefore = rectOf(fill);
    // Reflects a rectangle across the dialog's middle and returns its new left edge. The caption
    // runs from 90 to 290, so it gets 2 * 70 + 400 - 290 = 250 and ends at 450, 20 from the right
    // as it was from the left.
    const auto mirroredX = [&](const Rect& r) { return 2 * box.x + box.width - (r.x + r.width); };

    // The caller keeps the present state and the call updates it. That is how a second call with
    // the same direction can tell that there is nothing to swap.
    bool mirrored = false;
    LayOutForDirection(*dialog, true, mirrored);
    EXPECT_TRUE(mirrored);
    EXPECT_FLOAT_EQ(rectOf(dialog).x, box.x) << "the root stays where it was put";
    EXPECT_FLOAT_EQ(rectOf(caption).x, mirroredX(captionBefore));
    EXPECT_FLOAT_EQ(rectOf(caption).y, captionBefore.y);
    EXPECT_FLOAT_EQ(rectOf(button).x, mirroredX(buttonBefore));
    // The title is centred in the dialog, so its reflection is its own place; its centred text has
    // no side to swap either.
    EXPECT_FLOAT_EQ(rectOf(centred).x, titleBefore.x);
    EXPECT_FLOAT_EQ(rectOf(sliderGo).x, mirroredX(sliderBefore));
    EXPECT_EQ(label->alignment, TextAnchor::middleRight);
    EXPECT_EQ(centred->GetComponent<Label>()->alignment, TextAnchor::middleCenter);
    // The slider moves as a whole, from 260 to 80, but its inside is not mirrored: the fill still
    // starts at the slider's left edge.
    const Rect fillNow = rectOf(fill);
    EXPECT_FLOAT_EQ(fillNow.x - rectOf(sliderGo).x, fillBefore.x - sliderBefore.x) << "filled from the left";

    LayOutForDirection(*dialog, true, mirrored);  // already so: nothing moves
    EXPECT_FLOAT_EQ(rectOf(caption).x, mirroredX(captionBefore));
    LayOutForDirection(*dialog, false, mirrored);
    EXPECT_FALSE(mirrored);
    // The first entry is spelled out as a std::pair because the list's type is deduced from it;
    // the bare braces after it are converted to that type.
    for (auto [go, before] : {std::pair{caption, captionBefore},
                              {button, buttonBefore},
                              {sliderGo, sliderBefore},
                              {fill, fillBefore}}) {
        EXPECT_FLOAT_EQ(rectOf(go).x, before.x) << go->name;
        EXPECT_FLOAT_EQ(rectOf(go).width, before.width) << go->name;
    }
    EXPECT_EQ(label->alignment, TextAnchor::middleLeft);
}
