// The language fonts: every language's sample text draws from its own family with no missing
// glyph, files open only when needed, and a missing or damaged file is said once and the
// labels still draw from a font that exists.
#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TextTestSupport.h"

namespace text {
namespace {

using testing::Request;

// Lays out real text and asks the placed glyphs which font file drew them, so a wrong fallback
// shows up as a wrong file name. The first tests use the installed fonts. The fixture tests start
// from the Debian configuration and point entries into a temporary folder, where a file is absent,
// damaged or copied in. A log capture is created before the library under test, because a missing
// file is reported while the library is built and a damaged one at the first layout that needs it.
// Sample ties a language to text and to the face expected to draw it.
struct Sample {
    Language language;
    const char* text;
    const char* family;  // start of the file name of the face that draws its letters
    // Position of the face inside its file. It is 0 for the single-face files and tells the
    // languages sharing the CJK collection apart.
    int faceIndex;
};

// The hyphen that ends a family prefix matters: "NotoSans-" does not match
// "NotoSansArabic-Regular.ttf", so a Latin sample drawn by the Arabic face fails.
const Sample kSamples[] = {
    {Language::english, "Loading", "NotoSans-", 0},
    {Language::russian, "Загрузка", "NotoSans-", 0},
    {Language::french, "Chargement… Paramètres", "NotoSans-", 0},
    {Language::german, "Wird geladen… Größe", "NotoSans-", 0},
    {Language::spanish, "Cargando… ¡Configuración!", "NotoSans-", 0},
    {Language::portuguese, "Carregando… Opções", "NotoSans-", 0},
    {Language::arabic, "جار التحميل", "NotoSansArabic-", 0},
    {Language::japanese, "読み込み中", "NotoSansCJK-", 0},
    {Language::korean, "로딩 중", "NotoSansCJK-", 1},
    {Language::chinese, "加载中", "NotoSansCJK-", 2},
    {Language::vietnamese, "Đang tải…", "NotoSans-", 0},
};

TEST(FontLibraryTest, EveryLanguageDrawsItsSampleWithItsOwnFaceAndNoMissingGlyph) {
    GlyphAtlas atlas;
    for (FontStyle style : {FontStyle::regular, FontStyle::bold}) {
        for (const Sample& sample : kSamples) {
            SCOPED_TRACE(std::string(sample.text) + (style == FontStyle::bold ? " bold" : ""));
            const Font* font = testing::FontOf(sample.language, style);
            const TextLayout layout = Layout(Request(font, sample.text, &atlas));
            // An empty layout would let the glyph loop below pass without checking anything.
            ASSERT_FALSE(layout.glyphs.empty());
            EXPECT_EQ(layout.lines, 1);
            for (const PlacedGlyph& glyph : layout.glyphs) {
                // Glyph 0 is the "not defined" box in OpenType fonts, so it means that no face had
                // the character.
                EXPECT_NE(glyph.glyphId, 0u) << "missing glyph at byte " << glyph.textOffset;
                const std::string file = std::filesystem::path(glyph.face->Path()).filename();
                // Searching backwards from position 0 can match only at the start of the name,
                // which makes this a "starts with" test.
                EXPECT_EQ(file.rfind(sample.family, 0), 0u) << file;
                EXPECT_EQ(glyph.face->FaceIndex(), sample.faceIndex);
                // Compared both ways: bold text must come from a bold file, and regular text must
                // not.
                EXPECT_EQ(file.find("Bold") != std::string::npos, style == FontStyle::bold) << file;
            }
        }
    }
}

TEST(FontLibraryTest, MixedLineTakesMissingCharactersFromTheOtherFamilies) {
    GlyphAtlas atlas;
    // An English label showing an Arabic and a Chinese player name, with an arrow only DejaVu has.
    const char* text = "Top: أحمد, 李明 ⇶";
    const TextLayout layout = Layout(Request(testing::FontOf(Language::english), text, &atlas));
    for (const PlacedGlyph& glyph : layout.glyphs) {
        EXPECT_NE(glyph.glyphId, 0u) << "missing glyph at byte " << glyph.textOffset;
    }
    // Finds the piece's byte offset and gives the file name of the first glyph drawn for it. "أ"
    // is at byte 5, after "Top: ". With no glyph there it gives "none", so the check fails with a
    // readable message instead of indexing an empty list.
    const auto fileAt = [&](std::string_view piece) {
        const auto glyphs = testing::GlyphsAt(layout, std::string_view(text).find(piece));
        return glyphs.empty() ? std::string("none")
                              : std::filesystem::path(glyphs[0].face->Path()).filename().string();
    };
    EXPECT_EQ(fileAt("T"), "NotoSans-Regular.ttf");
    EXPECT_EQ(fileAt("أ"), "NotoSansArabic-Regular.ttf");
    EXPECT_EQ(fileAt("李"), "NotoSansCJK-Regular.ttc");
    EXPECT_EQ(fileAt("⇶"), "DejaVuSans.ttf");
}

TEST(FontLibraryTest, OpensTheCjkCollectionOnlyWhenACjkCharacterIsLaidOut) {
    // The loaded state is checked below, so the test uses its own library and not the fonts the
    // other tests get from FontOf.
    FontLibrary library;
    const Font* english = library.FontFor(Language::english, FontStyle::regular);
    const Font* japanese = library.FontFor(Language::japanese, FontStyle::regular);
    const Font* korean = library.FontFor(Language::korean, FontStyle::regular);
    GlyphAtlas atlas;
    Layout(Request(english, "Score 1234567", &atlas));
    for (const FontFace* face : english->Faces()) {
        // True for the first face and false for the rest: Latin letters and digits need no
        // fallback, so the other faces must stay closed.
        EXPECT_EQ(face->IsLoaded(), face == english->Faces().front()) << face->Path();
    }
    Layout(Request(japanese, "読み込み中", &atlas));
    EXPECT_TRUE(japanese->Faces().front()->IsLoaded());
    // Asking for the Korean font is not enough to load its first face, and neither is laying out
    // Japanese text.
    EXPECT_FALSE(korean->Faces().front()->IsLoaded());
}

TEST(FontLibraryTest, LanguageIndexOutsideTheListGivesEnglishAndOneErrorLine) {
    LogCapture log;
    FontLibrary library;
    const Font* english = library.FontFor(0, FontStyle::regular);
    // One index below the range and one just past its end. Both must return the same pointer as
    // index 0, and the two bad calls share a single log line.
    EXPECT_EQ(library.FontFor(-1, FontStyle::regular), english);
    EXPECT_EQ(library.FontFor(kLanguageCount, FontStyle::regular), english);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_STREQ(FontLibrary::LanguageTag(9), "zh-Hans");
    // Unlike FontFor, the tag lookup does not fall back to English: past the end it gives a null
    // pointer, which callers have to check.
    EXPECT_EQ(FontLibrary::LanguageTag(11), nullptr);
}

class FontFilesTest : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests of this fixture do not share files. Removing it
    // first clears what an interrupted run left behind, since TearDown would not have run.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kd-text-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(FontFilesTest, MissingFileIsSaidOnceWithItsPackageAndTheLabelFallsBack) {
    struct Case {
        const char* name;
        // Pointer to the family's member in Config. The array holds the regular file at 0 and the
        // bold one at 1, the same numbers that are cast to FontStyle below.
        std::array<FontLibrary::FontFile, 2> FontLibrary::Config::*family;
        int style;
        Language language;
        const char* text;
        const char* expectedPrimary;
    };
    // Three fallbacks: Arabic without its regular file goes to DejaVu, bold Latin goes to regular
    // Latin before DejaVu, and losing DejaVu itself leaves the primary face as it was.
    const Case cases[] = {
        {"arabic regular", &FontLibrary::Config::arabic, 0, Language::arabic, "جار التحميل",
         "DejaVuSans.ttf"},
        {"latin bold", &FontLibrary::Config::latin, 1, Language::russian, "Загрузка", "NotoSans-Regular.ttf"},
        {"dejavu regular", &FontLibrary::Config::lastResort, 0, Language::english, "Loading",
         "NotoSans-Regular.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontLibrary::Config config = FontLibrary::Config::Debian();
        // A reference, so the new path lands in the config that is passed to the library.
        FontLibrary::FontFile& file = (config.*c.family)[c.style];
        // Keeps the file name but moves it to the empty test folder, where it does not exist.
        file.path = (dir / std::filesystem::path(file.path).filename()).string();
        LogCapture log;
        FontLibrary library(config);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(file.package), std::string::npos) << log.lines()[0];

        const Font* font = library.FontFor(c.language, FontStyle(c.style));
        GlyphAtlas atlas;
        // The second round shows that using the font again does not repeat the report.
        for (int round = 0; round < 2; ++round) {
            const TextLayout layout = Layout(Request(font, c.text, &atlas));
            ASSERT_FALSE(layout.glyphs.empty());
            for (const PlacedGlyph& glyph : layout.glyphs)
                EXPECT_NE(glyph.glyphId, 0u);
        }
        EXPECT_EQ(std::filesystem::path(font->Primary()->Path()).filename(), c.expectedPrimary);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(FontFilesTest, DamagedFileIsSaidOnceWhenFirstNeededAndTheFallbackDraws) {
    const std::filesystem::path damaged = dir / "NotoSansArabic-Regular.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // library looks at the file.
    std::ofstream(damaged) << "this is not a font file";
    FontLibrary::Config config = FontLibrary::Config::Debian();
    config.arabic[0].path = damaged.string();
    LogCapture log;
    FontLibrary library(config);
    // The file exists, so building the library finds nothing to report; its content matters only
    // once a layout needs it.
    EXPECT_TRUE(log.lines().empty());

    const Font* font = library.FontFor(Language::arabic, FontStyle::regular);
    GlyphAtlas atlas;
    for (int round = 0; round < 2; ++round) {
        const TextLayout layout = Layout(Request(font, "جار التحميل", &atlas));
        // Eleven characters, but the space places no glyph, which leaves ten.
        ASSERT_EQ(layout.glyphs.size(), 10u);
        for (const PlacedGlyph& glyph : layout.glyphs) {
            EXPECT_NE(glyph.glyphId, 0u);
            EXPECT_EQ(std::filesystem::path(glyph.face->Path()).filename(), "DejaVuSans.ttf");
        }
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(damaged.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("fonts-noto-core"), std::string::npos) << log.lines()[0];
}

TEST_F(FontFilesTest, NoFontAnywhereLeavesLabelsEmptyWithoutCrashing) {
    FontLibrary::Config config = FontLibrary::Config::Debian();
    for (auto* family : {&config.latin, &config.arabic, &config.cjk, &config.lastResort}) {
        for (FontLibrary::FontFile& file : *family) {
            file.path = (dir / std::filesystem::path(file.path).filename()).string();
        }
    }
    // Replaces the search folders too; otherwise the library could still find an installed font
    // there.
    config.searchDirs = {dir.string()};
    LogCapture log;
    FontLibrary library(config);
    EXPECT_EQ(log.lines().size(), 9u);  // eight missing files and "no font file found at all"
    GlyphAtlas atlas;
    const TextLayout layout =
        Layout(Request(library.FontFor(Language::english, FontStyle::regular), "Loading", &atlas));
    EXPECT_TRUE(layout.glyphs.empty());
    // Without a font even non-empty text counts no lines.
    EXPECT_EQ(layout.lines, 0);

    // Any font file at all in the search folders is better than none.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "Any.ttf");
    // A new library is built after the copy, from the same config. The file's name matches no
    // configured entry, and it serves a bold request although it is a regular face.
    FontLibrary rescued(config);
    const TextLayout drawn =
        Layout(Request(rescued.FontFor(Language::english, FontStyle::bold), "Loading", &atlas));
    EXPECT_EQ(drawn.glyphs.size(), 7u);
}

}  // namespace
}  // namespace text
