// Where a line may break, by the Unicode line-breaking rules (libunibreak) with the game's own
// tailoring on top:
//   - Chinese and Japanese break between characters, but closing punctuation, small kana and
//     the prolonged-sound mark never start a line and opening brackets never end one;
//   - Korean breaks between words only, never between the syllables of a word;
//   - a break never falls before a combining mark or a joiner.
// A word wider than its box is not broken here: the label draws it smaller (see
// TextLayout::widestWord); only when even that is not enough does the layout cut it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace text {

// Spaces where a line may end; they hang past the box edge and are not drawn at a wrap.
bool IsBreakSpace(std::uint32_t c);

// Characters that belong to the one before them (combining marks, joiners, variation
// selectors): a forced break inside a long word never lands before one.
bool AttachesToPrevious(std::uint32_t c);

// The break opportunities of one paragraph (no line feeds inside): after the call,
// canBreakBefore[i] is 1 when a line may start at chars[i]. The first character is never a
// break. `language` is a BCP 47 tag such as "ja" or "zh-Hans"; it picks the Chinese, Japanese
// or Korean forms of the rules where they differ.
void FindLineBreaks(const std::uint32_t* chars, std::size_t count, std::string_view language,
                    std::vector<std::uint8_t>& canBreakBefore);

}  // namespace text
