// Shared pieces of the text tests: one font library for the whole program (the fonts open
// lazily, so sharing it keeps the CJK collection from being opened in every test) and short
// ways to lay a string out. The tests read the text layer's lines through LogCapture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/LogCapture.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Layout.h"

namespace text::testing {

inline FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

inline const Font* FontOf(Language language, FontStyle style = FontStyle::regular) {
    return Library().FontFor(language, style);
}

inline LayoutRequest Request(const Font* font, std::string_view text, GlyphAtlas* atlas, int pixelSize = 32) {
    LayoutRequest request;
    request.font = font;
    request.text = text;
    request.atlas = atlas;
    request.pixelSize = pixelSize;
    return request;
}

// The placed glyphs drawing the character at `textOffset` (several for a decomposed cluster).
inline std::vector<PlacedGlyph> GlyphsAt(const TextLayout& layout, std::uint32_t textOffset) {
    std::vector<PlacedGlyph> found;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (glyph.textOffset == textOffset) found.push_back(glyph);
    }
    return found;
}

inline float CentreX(const PlacedGlyph& glyph) {
    return (glyph.x0 + glyph.x1) / 2;
}

}  // namespace text::testing
