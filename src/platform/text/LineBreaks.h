// Where a line may break: after spaces, and between the characters of Chinese, Japanese and
// Korean text, except before closing punctuation and small kana and after opening brackets
// (the usual line-start and line-end rules of CJK typesetting). A word longer than the box
// breaks between characters, never between a letter and its marks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace text {

// Spaces where a line may end; they hang past the box edge and are not drawn at a wrap.
bool IsBreakSpace(std::uint32_t c);

// A break opportunity between chars[index - 1] and chars[index] (0 < index < count).
bool CanBreakBefore(const std::uint32_t* chars, std::size_t count, std::size_t index);

// Characters that belong to the one before them (combining marks, joiners, variation
// selectors): a forced break inside a long word never lands before one.
bool AttachesToPrevious(std::uint32_t c);

}  // namespace text
