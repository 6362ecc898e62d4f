// What a label asks the layout for: its font and size, colour, text with mark-up, alignment
// in its box, wrapping and line spacing, and the paragraph direction.
#pragma once

#include <string_view>

#include "platform/text/Rgba.h"

namespace text {

class Font;
class GlyphAtlas;

enum class HorizontalAlign { left, centre, right };
enum class VerticalAlign { top, middle, bottom };

// Automatic takes each paragraph's direction from its first strong character (an Arabic
// sentence reads right to left, an English one left to right); the others force it.
enum class ParagraphDirection { automatic, leftToRight, rightToLeft };

struct LayoutRequest {
    const Font* font = nullptr;
    int pixelSize = 24;  // the em size in pixels, 1..512
    Rgba color{};
    std::string_view text;  // UTF-8 with <color=...> mark-up; "\n" starts a new line
    HorizontalAlign horizontalAlign = HorizontalAlign::left;
    VerticalAlign verticalAlign = VerticalAlign::top;
    // The box the text is aligned in. A box width wraps lines at it; 0 means no wrapping and a
    // box as wide as the widest line. A box height of 0 is as tall as the text.
    float boxWidth = 0;
    float boxHeight = 0;
    float lineSpacing = 1.0f;  // factor on the font's natural line height
    ParagraphDirection direction = ParagraphDirection::automatic;
    // Where glyphs are rasterised. nullptr measures only: the layout gets its width, height
    // and line count but no glyphs (for labels that size themselves).
    GlyphAtlas* atlas = nullptr;
};

}  // namespace text
