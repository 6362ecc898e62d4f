// Label mark-up: UTF-8 text with nested <color=...>...</color> tags, read into characters that
// each carry their colour and where they came from. The tables write colours as
// <color=green>, <color=orange>, <color=lime>, <color=#rrggbb> or <color=#rrggbbaa>.
// A tag that is not one of these, an opening tag that is never closed and a closing tag with
// nothing to close are drawn as the plain text they are, the way rich-text labels show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/Rgba.h"

namespace text {

struct StyledText {
    std::vector<std::uint32_t> codepoints;     // tags removed; bad UTF-8 bytes read as U+FFFD
    std::vector<Rgba> colors;                  // one a character
    std::vector<std::uint32_t> sourceOffsets;  // byte offset in the source of each character

    std::size_t Size() const { return codepoints.size(); }
};

// The colour a tag value names: "green", "orange", "lime", "#rrggbb" or "#rrggbbaa".
std::optional<Rgba> ParseColorValue(std::string_view value);

// Replaces the contents of `out` (keeping its memory, so a label that changes every frame
// does not allocate). A tag colour keeps the base colour's alpha as a factor, so fading a label
// fades its coloured words too.
void ParseMarkup(std::string_view utf8, Rgba baseColor, StyledText& out);

}  // namespace text
