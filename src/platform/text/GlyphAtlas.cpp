// Shelf packing: a glyph goes on the first shelf of its height class with room left, else on a
// new shelf under the last one, else on a new page. Shelves are rounded up to 4 pixels so that
// glyphs of one label at one size share them instead of opening a shelf each.
#include "platform/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace text {
namespace {

// Lookup answers from a map, or else renders the glyph with FreeType, has Place find it a
// rectangle, copies the coverage there and widens the page's dirty rectangle. Glyphs that cannot
// be drawn are stored without ink, so they are not tried again. Lack of room is not stored: the
// caller gets null, calls Clear and asks again.
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds
constexpr int kShelfRounding = 4;

// Face id, size and glyph id take separate bits, 16, 16 and 32 wide, so keys are unique while face
// ids stay below 65536. Face 2 at 24 px, glyph 36 gives 0x0002001800000024.
std::uint64_t Key(const FontFace& face, std::uint32_t glyphId, int pixelSize) {
    return (std::uint64_t(face.Id()) << 48) ^ (std::uint64_t(pixelSize & 0xFFFF) << 32) ^ glyphId;
}

std::size_t gPageBytesAlive = 0;  // main thread only, as every atlas

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize(std::clamp(pageSize, 16, 8192)), maxPages(std::clamp(maxPages, 1, 64)) {}

GlyphAtlas::~GlyphAtlas() {
    gPageBytesAlive -= pages.size() * std::size_t(pageSize) * std::size_t(pageSize);
}

std::size_t GlyphAtlas::PageBytesAlive() {
    return gPageBytesAlive;
}

// The returned pointer stays valid while more glyphs are added, since unordered_map does not move
// its elements, but Clear ends it.
const AtlasGlyph* GlyphAtlas::Lookup(const FontFace& face, std::uint32_t glyphId, int pixelSize) {
    const std::uint64_t key = Key(face, glyphId, pixelSize);
    if (auto found = glyphs.find(key); found != glyphs.end()) return &found->second;

    AtlasGlyph glyph;
    FT_Face ftFace = face.FreeTypeFaceAtSize(pixelSize);
    const bool rendered = ftFace && FT_Load_Glyph(ftFace, glyphId, FT_LOAD_TARGET_LIGHT) == 0 &&
                          FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_LIGHT) == 0;
    if (!rendered) {
        if (renderFailureReported.First()) {
            LogError("glyph %u of %s cannot be rendered at %d px; it is left blank", glyphId,
                     face.Path().c_str(), pixelSize);
        }
        return &glyphs.emplace(key, glyph).first->second;
    }
    const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
    glyph.left = ftFace->glyph->bitmap_left;
    glyph.top = ftFace->glyph->bitmap_top;
    const int width = int(bitmap.width);
    const int height = int(bitmap.rows);
    if (width == 0 || height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return &glyphs.emplace(key, glyph).first->second;
    }
    // This has to come before Place: such a glyph fits no page, and a null result would make the
    // caller clear the atlas in vain. A 1024 px page takes at most 1022 px.
    if (width + 2 * kPadding > pageSize || height + 2 * kPadding > pageSize) {
        if (oversizeReported.First()) {
            LogError(
                "a %d × %d px glyph does not fit a %d px atlas page; it is left blank "
                "(use a smaller text size or a bigger atlas page)",
                width, height, pageSize);
        }
        return &glyphs.emplace(key, glyph).first->second;
    }
    glyph.width = width;
    glyph.height = height;
    if (!Place(width + 2 * kPadding, height + 2 * kPadding, glyph)) return nullptr;

    // Taken after Place, which may grow the vector and move the pages.
    Page& page = pages[glyph.page];
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        std::memcpy(&page.pixels[std::size_t(glyph.y + row) * pageSize + glyph.x], source, width);
    }
    MarkDirty(page, glyph);
    return &glyphs.emplace(key, glyph).first->second;
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    for (Page& page : pages) {
        // Zeroing matters because a new glyph writes just its own pixels; old ink would otherwise
        // stay in its padding.
        std::fill(page.pixels.begin(), page.pixels.end(), 0);
        page.shelves.clear();
        page.nextShelfY = 0;
        page.dirty = {0, 0, pageSize, pageSize};
    }
    ++generation;
}

bool GlyphAtlas::Place(int width, int height, AtlasGlyph& glyph) {
    for (int index = 0; index < int(pages.size()); ++index) {
        if (PlaceOnPage(index, width, height, glyph)) return true;
    }
    if (int(pages.size()) == maxPages) return false;
    pages.emplace_back();
    pages.back().pixels.assign(std::size_t(pageSize) * pageSize, 0);
    gPageBytesAlive += std::size_t(pageSize) * std::size_t(pageSize);
    return PlaceOnPage(int(pages.size()) - 1, width, height, glyph);
}

bool GlyphAtlas::PlaceOnPage(int pageIndex, int width, int height, AtlasGlyph& glyph) {
    Page& page = pages[pageIndex];
    // Rounds up to a multiple of 4: 18 becomes 20, and shelves 18 to 30 high are then accepted.
    const int shelfHeight = (height + kShelfRounding - 1) / kShelfRounding * kShelfRounding;
    Shelf* chosen = nullptr;
    for (Shelf& shelf : page.shelves) {
        // A shelf much taller than the glyph would waste its height; leave it to taller ones.
        if (shelf.height >= height && shelf.height <= shelfHeight + shelfHeight / 2 &&
            shelf.nextX + width <= pageSize) {
            chosen = &shelf;
            break;
        }
    }
    if (!chosen) {
        // On a page size that is no multiple of 4 the rounding could pass the page: 29 rounds to
        // 32, which a 30 px page could never hold.
        const int rowHeight = std::min(shelfHeight, pageSize);
        if (page.nextShelfY + rowHeight > pageSize) return false;
        page.shelves.push_back({page.nextShelfY, rowHeight, 0});
        page.nextShelfY += rowHeight;
        chosen = &page.shelves.back();
    }
    glyph.page = pageIndex;
    // Width includes the padding on both sides, so neighbours on a shelf lie two empty pixels
    // apart: a 10 px glyph at x = 1 is followed by one at 13.
    glyph.x = chosen->nextX + kPadding;
    glyph.y = chosen->y + kPadding;
    chosen->nextX += width;
    return true;
}

void GlyphAtlas::MarkDirty(Page& page, const AtlasGlyph& glyph) {
    const AtlasRect added{glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height};
    // Merging with the empty rectangle's zeros would stretch the result to the page's top left
    // corner.
    if (page.dirty.IsEmpty()) {
        page.dirty = added;
        return;
    }
    page.dirty = {std::min(page.dirty.x0, added.x0), std::min(page.dirty.y0, added.y0),
                  std::max(page.dirty.x1, added.x1), std::max(page.dirty.y1, added.y1)};
}

}  // namespace text
