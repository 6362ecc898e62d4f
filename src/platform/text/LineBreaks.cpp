// Break opportunities for the interface's short texts: a small rule set rather than the full
// Unicode line-breaking algorithm, which the game's tables do not need.
#include "platform/text/LineBreaks.h"

#include <hb.h>

#include <algorithm>
#include <iterator>

namespace text {
namespace {

bool InRange(std::uint32_t c, std::uint32_t first, std::uint32_t last) {
    return c >= first && c <= last;
}

// Ideographs, kana, Hangul and their punctuation: a line may break between any two of them.
bool IsWide(std::uint32_t c) {
    return InRange(c, 0x1100, 0x11FF) ||  // Hangul Jamo
           InRange(c, 0x2E80, 0x2FFF) ||  // CJK radicals, ideographic description
           InRange(c, 0x3000, 0x303F) ||  // CJK symbols and punctuation
           InRange(c, 0x3040, 0x30FF) ||  // Hiragana, Katakana
           InRange(c, 0x3100, 0x31FF) ||  // Bopomofo, Hangul compatibility Jamo, kana ext.
           InRange(c, 0x3200, 0x33FF) ||  // enclosed and compatibility CJK
           InRange(c, 0x3400, 0x4DBF) ||  // CJK extension A
           InRange(c, 0x4E00, 0x9FFF) ||  // CJK unified ideographs
           InRange(c, 0xA960, 0xA97F) ||  // Hangul Jamo extended A
           InRange(c, 0xAC00, 0xD7FF) ||  // Hangul syllables, Jamo extended B
           InRange(c, 0xF900, 0xFAFF) ||  // CJK compatibility ideographs
           InRange(c, 0xFE30, 0xFE4F) ||  // CJK compatibility forms
           InRange(c, 0xFF00, 0xFFEF) ||  // half- and full-width forms
           InRange(c, 0x20000, 0x3FFFF);  // supplementary ideographic planes
}

// Closing punctuation, small kana and prolonged-sound marks: they must not start a line.
// Sorted, for binary search.
constexpr std::uint32_t kNoBreakBefore[] = {
    0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x2019, 0x201D, 0x2025,
    0x2026, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
    0x301B, 0x301C, 0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
    0x308E, 0x3095, 0x3096, 0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
    0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF09,
    0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
};

// Opening brackets and quotes: they must not end a line.
constexpr std::uint32_t kNoBreakAfter[] = {
    0x0028, 0x005B, 0x007B, 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
    0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

bool NoBreakBefore(std::uint32_t c) {
    return std::binary_search(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), c);
}

bool NoBreakAfter(std::uint32_t c) {
    return std::binary_search(std::begin(kNoBreakAfter), std::end(kNoBreakAfter), c);
}

}  // namespace

bool IsBreakSpace(std::uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || (InRange(c, 0x2000, 0x200A) && c != 0x2007) || c == 0x205F;
}

bool AttachesToPrevious(std::uint32_t c) {
    if (c == 0x200D || InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xE0100, 0xE01EF)) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

bool CanBreakBefore(const std::uint32_t* chars, std::size_t count, std::size_t index) {
    if (index == 0 || index >= count) return false;
    const std::uint32_t before = chars[index - 1];
    const std::uint32_t after = chars[index];
    if (IsBreakSpace(after) || AttachesToPrevious(after) || after == 0x00A0 || after == 0x202F ||
        after == 0x2060) {
        return false;
    }
    if (IsBreakSpace(before)) return true;
    if (before == 0x00A0 || before == 0x202F || before == 0x2060 || before == 0x200D) return false;
    if (!IsWide(before) && !IsWide(after)) return false;
    return !NoBreakBefore(after) && !NoBreakAfter(before);
}

}  // namespace text
