// Mark-up reading: tags are found first and paired with a stack, so that only tags that open
// and close properly take effect; everything else stays in the text.
#include "platform/text/Markup.h"

#include <cstddef>

namespace text {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Offsets are byte positions in the UTF-8 source, with end exclusive. FindTags sets matched once a
// tag has its partner; a tag left unmatched is drawn as ordinary text.
struct Tag {
    std::uint32_t begin;
    std::uint32_t end;  // one past '>'
    bool opens;
    bool matched;
    Rgba color;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one UTF-8 sequence at `pos`; a malformed one reads as U+FFFD and moves on one byte so
// that nothing after it is lost.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    std::uint32_t cp = 0;
    // The smallest code point that needs this length. It rejects overlong forms: C1 81 decodes to
    // 0x41, below 0x80, so it reads as U+FFFD.
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Must come before the loop, which reads the continuation bytes without a bounds check of its
    // own.
    if (pos + length > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

// A recognised tag starting at `pos` (which holds '<'), or nothing.
std::optional<Tag> ReadTag(std::string_view s, std::size_t pos) {
    const std::string_view rest = s.substr(pos);
    if (rest.starts_with(kClose)) {
        return Tag{std::uint32_t(pos), std::uint32_t(pos + kClose.size()), false, false, {}};
    }
    if (!rest.starts_with(kOpen)) return std::nullopt;
    const std::size_t close = rest.find('>', kOpen.size());
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<Rgba> color = ParseColorValue(rest.substr(kOpen.size(), close - kOpen.size()));
    if (!color) return std::nullopt;
    return Tag{std::uint32_t(pos), std::uint32_t(pos + close + 1), true, false, *color};
}

// Fills tags in source order, unmatched ones included. The open stack holds indices rather than
// pointers, because tags may reallocate as it grows. A closing tag pairs with the nearest opening
// one still waiting, so in "<color=lime><color=green>x</color>" the green tag takes effect and the
// lime tag stays in the text.
void FindTags(std::string_view s, std::vector<Tag>& tags, std::vector<std::size_t>& open) {
    tags.clear();
    open.clear();
    for (std::size_t pos = s.find('<'); pos != std::string_view::npos; pos = s.find('<', pos + 1)) {
        std::optional<Tag> tag = ReadTag(s, pos);
        if (!tag) continue;
        if (tag->opens) {
            open.push_back(tags.size());
        } else if (!open.empty()) {
            tags[open.back()].matched = true;
            tag->matched = true;
            open.pop_back();
        }
        tags.push_back(*tag);
        // The loop searches from pos + 1, so stopping on the '>' resumes the search right after
        // the tag.
        pos = tag->end - 1;
    }
}

// Scales the tag's alpha by the label's, so a faded label fades its coloured words too. Adding 127
// rounds to nearest: 128 and 128 give (16384 + 127) / 255 = 64.
Rgba WithBaseAlpha(Rgba color, Rgba base) {
    color.a = std::uint8_t((unsigned(color.a) * base.a + 127) / 255);
    return color;
}

}  // namespace

std::optional<Rgba> ParseColorValue(std::string_view value) {
    if (value == "green") return Rgba{0x00, 0x80, 0x00, 0xFF};
    if (value == "orange") return Rgba{0xFF, 0xA5, 0x00, 0xFF};
    if (value == "lime") return Rgba{0x00, 0xFF, 0x00, 0xFF};
    // Fixing the length at 7 or 9 keeps value[i + 1] in range below and the channel index under 4.
    if (!value.starts_with('#') || (value.size() != 7 && value.size() != 9)) return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 0xFF};
    for (std::size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
        const int high = HexDigit(value[i]);
        const int low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[c] = std::uint8_t(high * 16 + low);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

// The three output arrays stay parallel, with one entry per code point; tags that take effect add
// none.
void ParseMarkup(std::string_view utf8, Rgba baseColor, StyledText& out) {
    // Scratch kept between calls: a label relaid every frame costs no allocation here.
    static thread_local std::vector<Tag> tags;
    static thread_local std::vector<std::size_t> open;
    static thread_local std::vector<Rgba> colorStack;

    out.codepoints.clear();
    out.colors.clear();
    out.sourceOffsets.clear();
    FindTags(utf8, tags, open);
    colorStack.clear();
    // The base colour stays at the bottom, so back() is valid throughout: a matched closing tag
    // pops only what its own opening tag pushed.
    colorStack.push_back(baseColor);

    std::size_t nextTag = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Passes over unmatched tags whose '<' has already been emitted as text.
        while (nextTag < tags.size() && tags[nextTag].begin < pos)
            ++nextTag;
        if (nextTag < tags.size() && tags[nextTag].begin == pos && tags[nextTag].matched) {
            const Tag& tag = tags[nextTag++];
            if (tag.opens) {
                // Alpha is scaled from the label's base colour, not the enclosing tag's, so nested
                // tags don't compound it.
                colorStack.push_back(WithBaseAlpha(tag.color, baseColor));
            } else {
                colorStack.pop_back();
            }
            pos = tag.end;
            continue;
        }
        // Taken before DecodeUtf8 moves pos, so it marks the character's first byte, with tag
        // bytes counted.
        const std::uint32_t offset = std::uint32_t(pos);
        out.codepoints.push_back(DecodeUtf8(utf8, pos));
        out.colors.push_back(colorStack.back());
        out.sourceOffsets.push_back(offset);
    }
}

}  // namespace text
