// The eleven-language page drawn on a real GL context (the SDL offscreen driver when there is
// no display), saved as screenshots/language-showcase.png, and checked for what a player must
// see: Arabic running right to left, no empty boxes where a character has no glyph, every label
// inked and inside its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/GameResources.h"
#include "content/LanguageShowcase.h"
#include "localization/AllLanguages.h"
#include "platform/engine/World.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace {

using engine::GameObject;

// The place of Arabic in the AllLanguages lists, which Row and LabelOf use as their index.
constexpr int kArabic = 6;

// Decodes the UTF-8 character that starts at a byte offset, which must be the first byte of a
// character. The bytes D8 A7 give (0x18 << 6) | 0x27 = U+0627, the letter alef.
char32_t CodepointAt(const std::string& s, std::size_t at) {
    // Bytes past the end read as 0, so a character cut short at the end of the text does not read
    // outside the string.
    const auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return lead;
    // The longest form is tested first, since a lead byte of 0xF0 or more would also pass the test
    // for 0xE0.
    if (lead >= 0xF0)
        return ((lead & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) |
               (byte(at + 3) & 0x3F);
    if (lead >= 0xE0) return ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    return ((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
}

// Arabic letters proper: not the vowel marks above and below them, not punctuation.
bool IsArabicLetter(char32_t c) {
    // The gap between the ranges leaves out the vowel marks from U+064B and the Arabic digits,
    // which run left to right even in Arabic text and would upset the order check.
    return (c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3);
}

// The page is drawn once for the whole suite, and the cases only read the shared picture and the
// layouts. When the window or the renderer cannot be made, the set-up stops early and SetUp
// decides what becomes of each case.
class LanguageShowcaseShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = render::test::OpenHiddenWindow(480, 800);
        if (!window) return;
        renderer = render::GlRenderer::Create(*window);
        if (!renderer) return;
        world = std::make_unique<engine::World>();
        // The scene has to be registered before it can be loaded by its name on the next line.
        content::RegisterLanguageShowcase();
        world->LoadSceneNow(content::kLanguageShowcaseScene);
        world->Frame(1 / 60.0f);

        interface = std::make_unique<ui::UiRenderer>(renderer.get(), &content::GameResources::Get().fonts());
        const render::PixelSize size = window->DrawableSize();
        // Scales the canvas, 800 units high, to the drawable's real height: 1600 pixels give a
        // scale of 2.
        interface->SetPixelScale(float(size.height) / 800.0f);
        renderer->BeginFrame(size.width, size.height);
        interface->Draw();
        // The pixels are read back while the frame is still open, before EndFrame.
        frame = render::test::Capture(*renderer);
        renderer->EndFrame();
    }
    static void TearDownTestSuite() {
        // Taken down in reverse order of creation: the interface holds a pointer to the renderer,
        // and the renderer was created on the window.
        interface.reset();
        world.reset();
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        // No window means no GL here and skips the case, while a window without a renderer is a
        // real failure.
        KD_SKIP_WITHOUT_GL(window, "GL 3.3 core");
        ASSERT_TRUE(renderer) << "the window opened but the renderer could not be built";
    }

    // Finds a language's row by its short name; the result is null when the scene or the row is
    // absent.
    static GameObject* Row(int lang) {
        GameObject* root = GameObject::Find(content::kLanguageShowcaseScene);
        return root ? root->FindPath("Rows/Lang" + AllLanguages::listLangShort[std::size_t(lang)]) : nullptr;
    }
    // Null when the row, the child or its label is missing, so callers assert the result before
    // using it.
    static ui::Label* LabelOf(int lang, const char* child) {
        GameObject* row = Row(lang);
        GameObject* go = row ? row->FindChild(child) : nullptr;
        return go ? go->GetComponent<ui::Label>() : nullptr;
    }
    // The layout exactly as it was drawn (the interface renderer keeps it per label).
    static const text::TextLayout& LayoutOf(const ui::Label& label) {
        const ui::Rect r = label.gameObject().GetComponent<ui::RectTransform>()->CanvasRect();
        return interface->LayoutOf(label, r.width, r.height);
    }
    // The label's rectangle in window pixels, rows counted from the top.
    static render::PixelRect PixelsOf(const ui::Label& label) {
        const ui::Rect r = label.gameObject().GetComponent<ui::RectTransform>()->CanvasRect();
        const float sx = float(frame.width) / 480.0f, sy = float(frame.height) / 800.0f;
        // The canvas counts from the bottom and the picture from the top: y 700 with height 40
        // begins at row 800 - 700 - 40 = 60 at scale 1. Fractions are cut off.
        return {int(r.x * sx), int((800.0f - r.y - r.height) * sy), int(r.width * sx), int(r.height * sy)};
    }

    static inline std::unique_ptr<render::Window> window;
    static inline std::unique_ptr<render::GlRenderer> renderer;
    static inline std::unique_ptr<engine::World> world;
    static inline std::unique_ptr<ui::UiRenderer> interface;
    static inline render::test::Frame frame;
};

constexpr const char* kLabels[] = {"Name", "Sample"};

// Only this case writes the picture: the cases run as separate processes, maybe at once.
TEST_F(LanguageShowcaseShot, IsSavedForTheRecordAndRegisteredAsAScene) {
    render::Image picture(frame.width, frame.height, 3);
    // Drops the alpha byte: i moves by four and o by three, so the third pixel goes from bytes 8
    // to 10 to bytes 6 to 8.
    for (std::size_t i = 0, o = 0; i < frame.rgba.size(); i += 4, o += 3)
        std::copy_n(&frame.rgba[i], 3, &picture.pixels[o]);
    std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    EXPECT_TRUE(picture.SavePng(KD_SCREENSHOT_DIR "/language-showcase.png"));
    EXPECT_TRUE(engine::World::HasScene(content::kLanguageShowcaseScene));
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang) {
        ui::Label* name = LabelOf(lang, "Name");
        ASSERT_TRUE(name) << "row of language " << lang;
        EXPECT_EQ(name->text, AllLanguages::listLanguage[std::size_t(lang)]);
        EXPECT_EQ(name->font, content::GameResources::Get().FontsA()[std::size_t(lang)]) << "its own font";
    }
}

TEST_F(LanguageShowcaseShot, ArabicRunsRightToLeft) {
    for (const char* child : kLabels) {
        ui::Label* label = LabelOf(kArabic, child);
        ASSERT_TRUE(label);
        const text::TextLayout& layout = LayoutOf(*label);

        // Lines are told apart by height: letters of one line sit on one baseline, the next
        // line is a whole line step further down.
        const float lineGap = float(label->fontSize) * 0.6f;
        std::vector<std::vector<const text::PlacedGlyph*>> lines;
        // Starts far above any glyph, so the first letter always opens a line and lines.back()
        // below never meets an empty list.
        float lineCentre = -1e9f;
        int letters = 0;
        for (const text::PlacedGlyph& g : layout.glyphs) {
            // Spaces, digits and marks are passed over, as they may run the other way or sit off
            // the letters' height.
            if (!IsArabicLetter(CodepointAt(label->text, g.textOffset))) continue;
            const float centre = (g.y0 + g.y1) * 0.5f;
            // The centre stays that of the line's first letter until a letter lies more than the
            // gap below it. At font size 30 the gap is 18, so letters a few units up or down stay
            // in one line.
            if (centre - lineCentre > lineGap) {
                lines.emplace_back();
                lineCentre = centre;
            }
            lines.back().push_back(&g);
            ++letters;
        }
        // Without enough letters the loops below would have little or nothing to compare and would
        // pass unnoticed.
        ASSERT_GE(letters, 4) << child << ": the Arabic letters were not drawn";
        for (std::size_t l = 0; l < lines.size(); ++l) {
            std::vector<const text::PlacedGlyph*> line = lines[l];
            // Sorted from left to right, the letters of a right-to-left line must have falling
            // text offsets, such as 6, 4, 2, 0.
            std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
            // One letter may be drawn as two glyphs, so neighbours may share their place in the text.
            for (std::size_t i = 1; i < line.size(); ++i)
                EXPECT_GE(line[i - 1]->textOffset, line[i]->textOffset)
                    << child << " line " << l << ": the letter at x " << line[i]->x0
                    << " comes earlier in the text than the one to its right";
            // The comparison above lets equal offsets pass, so this one asks for a real fall from
            // the left end to the right.
            EXPECT_GT(line.front()->textOffset, line.back()->textOffset) << child << " line " << l;
        }
    }
}

TEST_F(LanguageShowcaseShot, NoCharacterFallsBackToAnEmptyBox) {
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang)
        for (const char* child : kLabels) {
            ui::Label* label = LabelOf(lang, child);
            ASSERT_TRUE(label);
            const text::TextLayout& layout = LayoutOf(*label);
            // An empty layout would slip through the loop below, which then has no glyph to look
            // at.
            EXPECT_FALSE(layout.glyphs.empty())
                << AllLanguages::listLangShort[std::size_t(lang)] << " " << child;
            // Glyph 0 is by font convention the one drawn for a missing character, usually an
            // empty box.
            for (const text::PlacedGlyph& g : layout.glyphs)
                EXPECT_NE(g.glyphId, 0u) << AllLanguages::listLangShort[std::size_t(lang)] << " " << child
                                         << ": no font has the character at byte " << g.textOffset;
        }
}

TEST_F(LanguageShowcaseShot, EveryLabelIsInkedAndFitsItsRectangle) {
    for (int lang = 0; lang < AllLanguages::languageCount; ++lang)
        for (const char* child : kLabels) {
            ui::Label* label = LabelOf(lang, child);
            ASSERT_TRUE(label);
            const std::string where = AllLanguages::listLangShort[std::size_t(lang)] + " " + child;

            // The commonest colour in the rectangle is what the text is drawn on.
            const render::PixelRect r = PixelsOf(*label);
            // Counts how often each colour occurs in the label's rectangle, for the background and
            // the ink below.
            std::map<render::test::Rgba, int> counts;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    ++counts[frame.At(x, y)];
            const render::test::Rgba background =
                std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                })->first;
            int ink = 0;
            // A colour is ink when its three channel differences add up to more than 96. Against
            // (20, 30, 60), a pixel of (60, 70, 100) differs by 120 and counts, while (40, 50, 80)
            // differs by 60 and does not, so slight shading is ignored.
            for (auto& [colour, n] : counts)
                if (std::abs(colour[0] - background[0]) + std::abs(colour[1] - background[1]) +
                        std::abs(colour[2] - background[2]) >
                    96)
                    ink += n;
            EXPECT_GE(ink, 20) << where << " shows no text";

            const text::TextLayout& layout = LayoutOf(*label);
            // One is added because PixelsOf cuts fractions off: a width of 100.8 became 100, and
            // text filling it must still pass.
            const float width = float(r.width) + 1, height = float(r.height) + 1;
            EXPECT_LE(layout.height, height) << where << " runs out of its rectangle";
            // The height above covers the text as a whole; this holds each glyph's box to all four
            // sides.
            for (const text::PlacedGlyph& g : layout.glyphs) {
                EXPECT_GE(g.x0, 0) << where;
                EXPECT_LE(g.x1, width) << where;
                EXPECT_GE(g.y0, 0) << where;
                EXPECT_LE(g.y1, height) << where;
            }
        }
}

}  // namespace
