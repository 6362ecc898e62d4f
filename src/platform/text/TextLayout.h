// The result of laying a label out: glyph quads in pixels from the top-left of the label's
// box, each with its atlas page, UV rectangle and colour, ready for the renderer to batch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/Rgba.h"

namespace text {

class FontFace;

struct PlacedGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad in pixels, y down
    int page = 0;                          // atlas page
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // UV rectangle on that page, v down
    Rgba color{};
    std::uint32_t glyphId = 0;
    const FontFace* face = nullptr;
    std::uint32_t textOffset = 0;  // byte offset in the request's text of the character drawn
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // glyphs with ink only (no spaces), left to right per line
    float width = 0;                  // the widest line
    float height = 0;                 // from the first line's ascender to the last line's descender
    int lines = 0;
    // The widest piece of text that has no break opportunity inside (a word; in Chinese or
    // Japanese a character with the punctuation held to it). A box narrower than this cuts it.
    float widestWord = 0;
    // The atlas generation the UVs belong to; a layout from an older generation is stale.
    std::uint32_t atlasGeneration = 0;
};

}  // namespace text
