// The glyph atlas: 8-bit coverage pages that glyphs are rasterised into on demand, packed on
// shelves, with a dirty rectangle per page that the renderer uploads and then clears. It holds
// no GL: the renderer owns the textures.
//
// Bounds: at most maxPages pages of pageSize × pageSize bytes (by default 4 pages of
// 1024 × 1024, 4 MiB). When they are full, Clear() drops every glyph (Layout() does that
// by itself and lays the label out again); Generation() then grows, which tells anyone
// holding an older layout that its UV rectangles are stale.
// Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/text/FontFace.h"

namespace text {

// Where a glyph's bitmap lies in the atlas, and where it sits against the pen position on the
// baseline: `left` pixels to the right of the pen and `top` pixels above the baseline.
struct AtlasGlyph {
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;  // 0 for a glyph with no ink (a space): it takes no room
    int height = 0;
    int left = 0;
    int top = 0;
};

// A pixel rectangle [x0, x1) × [y0, y1) of a page.
struct AtlasRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

class GlyphAtlas {
public:
    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kDefaultMaxPages = 4;

    explicit GlyphAtlas(int pageSize = kDefaultPageSize, int maxPages = kDefaultMaxPages);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The page bytes of every atlas alive (for the memory figures of the benchmarks).
    static std::size_t PageBytesAlive();

    // The glyph at a pixel size, rasterised by FreeType the first time it is asked for.
    // nullptr when there is no room left (see Clear()). A glyph FreeType cannot render is
    // reported once and kept as one without ink.
    const AtlasGlyph* Lookup(const FontFace& face, std::uint32_t glyphId, int pixelSize);

    // Drops every glyph; the pages stay allocated, are zeroed and become wholly dirty.
    void Clear();
    std::uint32_t Generation() const { return generation; }

    int PageSize() const { return pageSize; }
    int MaxPages() const { return maxPages; }
    int PageCount() const { return int(pages.size()); }
    std::size_t GlyphCount() const { return glyphs.size(); }

    // PageSize() × PageSize() bytes of coverage, rows from the top.
    const std::uint8_t* PagePixels(int page) const { return pages[page].pixels.data(); }
    // What changed on a page since the renderer last cleared it.
    AtlasRect DirtyRect(int page) const { return pages[page].dirty; }
    void ClearDirty(int page) { pages[page].dirty = {}; }

private:
    struct Shelf {
        int y;
        int height;
        int nextX;
    };
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        AtlasRect dirty;
    };

    bool Place(int width, int height, AtlasGlyph& glyph);
    bool PlaceOnPage(int pageIndex, int width, int height, AtlasGlyph& glyph);
    void MarkDirty(Page& page, const AtlasGlyph& glyph);

    int pageSize;
    int maxPages;
    std::uint32_t generation = 0;
    std::vector<Page> pages;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    OnceFlag renderFailureReported;
    OnceFlag oversizeReported;
};

}  // namespace text
