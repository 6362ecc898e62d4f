// The glyph atlas: glyphs packed without overlap, cached by face, glyph and size, dirty
// rectangles for the upload, new pages up to the bound, and a full atlas started afresh by the
// layout without leaving a label pointing at stale places.
#include "platform/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace text {
namespace {

using testing::Request;

// Drives the atlas directly through Lookup, which returns a glyph's place, adds it when new and
// gives null when there is no room, and then through Layout, which clears a full atlas by itself.
// Clearing raises the generation, and a layout carries the generation it was made with, so
// comparing the two tells whether its texture coordinates still hold. The helpers check places
// against each other, against the page pixels and against the dirty rectangle. LatinFace supplies
// the first face of the English font.
const FontFace& LatinFace() {
    return *testing::FontOf(Language::english)->Faces().front();
}

// Edges that only touch do not overlap: a glyph at x 0 with width 10 and one at x 10 are
// neighbours.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Counts the non-zero pixels in a glyph's place. Pages are stored row by row, one element per
// pixel, so the index is y times the page size plus x.
int Ink(const GlyphAtlas& atlas, const AtlasGlyph& glyph) {
    int ink = 0;
    for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
            ink += atlas.PagePixels(glyph.page)[y * atlas.PageSize() + x] != 0;
        }
    }
    return ink;
}

// The rectangle's x1 and y1 are exclusive, so a glyph may end exactly on them.
bool Inside(const AtlasRect& outer, const AtlasGlyph& glyph) {
    return glyph.x >= outer.x0 && glyph.y >= outer.y0 && glyph.x + glyph.width <= outer.x1 &&
           glyph.y + glyph.height <= outer.y1;
}

TEST(GlyphAtlasTest, PacksGlyphsOfManySizesWithoutOverlapAcrossPages) {
    GlyphAtlas atlas(256, 8);
    const FontFace& face = LatinFace();
    std::vector<AtlasGlyph> placed;
    // Six sizes, 10 to 70, of 94 characters each: 564 places. The space is left out because it has
    // no width.
    for (int size = 10; size <= 70; size += 12) {
        for (char32_t c = U'!'; c <= U'~'; ++c) {
            const AtlasGlyph* glyph = atlas.Lookup(face, face.GlyphIndex(c), size);
            ASSERT_NE(glyph, nullptr) << "size " << size;
            ASSERT_GT(glyph->width, 0);
            EXPECT_GE(glyph->x, 0);
            EXPECT_GE(glyph->y, 0);
            EXPECT_LE(glyph->x + glyph->width, atlas.PageSize());
            EXPECT_LE(glyph->y + glyph->height, atlas.PageSize());
            // Nothing clears the dirty state in this test, so each page's rectangle must keep
            // covering what was added to it.
            EXPECT_TRUE(Inside(atlas.DirtyRect(glyph->page), *glyph));
            EXPECT_GT(Ink(atlas, *glyph), 0);
            placed.push_back(*glyph);
        }
    }
    EXPECT_GT(atlas.PageCount(), 1);
    EXPECT_LE(atlas.PageCount(), atlas.MaxPages());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            ASSERT_FALSE(Overlap(placed[i], placed[j])) << "glyphs " << i << " and " << j;
        }
    }
}

TEST(GlyphAtlasTest, CachedGlyphsCostNothingAndSizesAreSeparate) {
    GlyphAtlas atlas(256, 1);
    const FontFace& face = LatinFace();
    const std::uint32_t a = face.GlyphIndex(U'a');
    const AtlasGlyph* first = atlas.Lookup(face, a, 24);
    ASSERT_NE(first, nullptr);
    atlas.ClearDirty(0);
    // The same pointer comes back, and it is read again after more glyphs are added, so entries
    // must not move as the cache grows.
    EXPECT_EQ(atlas.Lookup(face, a, 24), first);
    EXPECT_TRUE(atlas.DirtyRect(0).IsEmpty());
    EXPECT_EQ(atlas.GlyphCount(), 1u);

    const AtlasGlyph* bigger = atlas.Lookup(face, a, 48);
    ASSERT_NE(bigger, nullptr);
    EXPECT_GT(bigger->height, first->height);
    EXPECT_TRUE(Inside(atlas.DirtyRect(0), *bigger));
    // After ClearDirty the rectangle covers the new glyph and not the old one, which keeps the
    // upload small.
    EXPECT_FALSE(Inside(atlas.DirtyRect(0), *first));

    // The same glyph number in another face is another glyph.
    const FontFace& other = *testing::FontOf(Language::arabic)->Faces().front();
    EXPECT_NE(atlas.Lookup(other, a, 24), first);

    const AtlasGlyph* space = atlas.Lookup(face, face.GlyphIndex(U' '), 24);
    ASSERT_NE(space, nullptr);
    // A blank glyph is a valid entry of width 0; null is kept for a full atlas.
    EXPECT_EQ(space->width, 0);
}

TEST(GlyphAtlasTest, FullAtlasRefusesUntilClearedAndClearingMarksEverythingDirty) {
    GlyphAtlas atlas(64, 2);
    const FontFace& face = LatinFace();
    char32_t c = U'A';
    int placed = 0;
    // Stops at the first refusal and leaves c at the refused character, which is tried again after
    // the clear.
    while (atlas.Lookup(face, face.GlyphIndex(c), 30) != nullptr) {
        ++placed;
        ASSERT_LT(++c, U'z') << "a 64 px page pair should fill up";
    }
    EXPECT_EQ(atlas.PageCount(), 2);
    EXPECT_GT(placed, 4);
    // Empties the dirty rectangle, so the full-page one seen later can come only from Clear.
    atlas.ClearDirty(0);

    atlas.Clear();
    EXPECT_EQ(atlas.Generation(), 1u);
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    const AtlasRect dirty = atlas.DirtyRect(0);
    EXPECT_EQ(dirty.x1 - dirty.x0, 64);
    EXPECT_EQ(dirty.y1 - dirty.y0, 64);
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(atlas.PagePixels(1)[i], 0);
    EXPECT_NE(atlas.Lookup(face, face.GlyphIndex(c), 30), nullptr);
}

TEST(GlyphAtlasTest, LayoutStartsAFullAtlasAfreshAndItsGlyphsMatchTheAtlas) {
    GlyphAtlas atlas(128, 1);
    const Font* font = testing::FontOf(Language::english);
    const TextLayout before = Layout(Request(font, "ABCDEFGHIJ", &atlas, 40));
    const FontFace& face = LatinFace();
    for (char32_t c = U'0'; atlas.Lookup(face, face.GlyphIndex(c), 40) != nullptr; ++c) {
        ASSERT_LT(c, U'~') << "the atlas should have filled up";
    }
    const TextLayout after = Layout(Request(font, "abcdefgh", &atlas, 40));
    EXPECT_EQ(before.atlasGeneration, 0u);
    EXPECT_EQ(after.atlasGeneration, 1u);  // "before" is stale now
    ASSERT_EQ(after.glyphs.size(), 8u);
    for (const PlacedGlyph& glyph : after.glyphs) {
        // These glyphs are already cached, so the lookup returns their current places and changes
        // nothing.
        const AtlasGlyph* cached = atlas.Lookup(*glyph.face, glyph.glyphId, 40);
        ASSERT_NE(cached, nullptr);
        // Turns a texture coordinate back into pixels; the half guards against rounding down. For
        // x 37, u0 is 37/128, which gives 37.5 and then 37.
        EXPECT_EQ(int(glyph.u0 * 128 + 0.5f), cached->x);
        EXPECT_EQ(int(glyph.v0 * 128 + 0.5f), cached->y);
        EXPECT_EQ(glyph.x1 - glyph.x0, cached->width);
    }

    // A label bigger than the whole atlas: said once, drawn as far as it fits.
    LogCapture log;
    const TextLayout huge = Layout(Request(font, "The quick brown fox jumps over the lazy dog", &atlas, 60));
    EXPECT_FALSE(huge.glyphs.empty());
    // The sentence has 35 letters, so fewer glyphs means that some were left out.
    EXPECT_LT(huge.glyphs.size(), 35u);
    Layout(Request(font, "Pack my box with five dozen liquor jugs", &atlas, 60));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace text
