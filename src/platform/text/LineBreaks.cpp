// Break opportunities: the Unicode line-breaking algorithm from libunibreak, then the tailoring
// the game's tables need. libunibreak is enough here: the eleven languages break either at
// spaces or between ideographs, so the dictionaries of a full ICU (for Thai, Khmer, Lao) would
// be weight the game never uses.
#include "platform/text/LineBreaks.h"

#include <hb.h>
#include <linebreak.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>

namespace text {
namespace {

bool InRange(std::uint32_t c, std::uint32_t first, std::uint32_t last) {
    return c >= first && c <= last;
}

// Hangul syllables and jamo: Korean is written with spaces between words, so a line breaks
// there and not between the syllables of one word.
bool IsHangul(std::uint32_t c) {
    return InRange(c, 0x1100, 0x11FF) ||  // Hangul Jamo
           InRange(c, 0x3130, 0x318F) ||  // Hangul compatibility Jamo
           InRange(c, 0xA960, 0xA97F) ||  // Hangul Jamo extended A
           InRange(c, 0xAC00, 0xD7FF);    // Hangul syllables, Jamo extended B
}

// Closing punctuation, small kana, iteration and prolonged-sound marks: they must not start a
// line (the strict line-start rule of Japanese typesetting, also used for Chinese). The Unicode
// rules leave the small kana and the prolonged-sound mark to the implementation. Sorted, for
// binary search.
constexpr std::uint32_t kNoBreakBefore[] = {
    0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x2019, 0x201D, 0x2025, 0x2026,
    0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301C,
    0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
    0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE,
    0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6,
    0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE, 0x31FF, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E,
    0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64, 0xFF67, 0xFF68, 0xFF69, 0xFF6A,
    0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0xFF70,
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

bool IsGlue(std::uint32_t c) {
    return c == 0x00A0 || c == 0x202F || c == 0x2060 || c == 0x200D || c == 0xFEFF;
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

void FindLineBreaks(const std::uint32_t* chars, std::size_t count, std::string_view language,
                    std::vector<std::uint8_t>& canBreakBefore) {
    static std::once_flag initialised;
    std::call_once(initialised, init_linebreak);
    canBreakBefore.assign(count, 0);
    if (count < 2) return;

    // libunibreak tells, for each character, whether a line may break after it.
    thread_local std::vector<char> after;
    after.resize(count);
    const std::string lang(language.substr(0, 2));
    static_assert(sizeof(utf32_t) == sizeof(std::uint32_t));
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(chars), count,
                         lang.empty() ? nullptr : lang.c_str(), after.data());

    for (std::size_t i = 1; i < count; ++i) {
        const std::uint32_t before = chars[i - 1];
        const std::uint32_t c = chars[i];
        bool allowed = after[i - 1] == LINEBREAK_ALLOWBREAK || after[i - 1] == LINEBREAK_MUSTBREAK;
        // Spaces hang at the end of a line: the break comes after the last of them.
        if (IsBreakSpace(c) || AttachesToPrevious(c) || IsGlue(c) || IsGlue(before)) allowed = false;
        if (allowed && !IsBreakSpace(before)) {
            if (NoBreakBefore(c) || NoBreakAfter(before)) allowed = false;
            if (IsHangul(before) && IsHangul(c)) allowed = false;
        }
        canBreakBefore[i] = allowed ? 1 : 0;
    }
}

}  // namespace text
