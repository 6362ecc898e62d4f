// Laying out a label, in the order the work happens:
//   1. mark-up to characters with colours               ParseMarkup (Markup.cpp)
//   2. per paragraph: bidi embedding levels              ResolveLevels
//   3. runs of one face, script and level                Itemise
//   4. shaping the runs                                  ShapeRange
//   5. lines at the box width                            BreakLines (rules in LineBreaks.cpp)
//   6. per line: runs in visual order, cut runs reshaped BuildLine, ReorderPieces
//   7. alignment and the glyphs' places in the atlas     PlaceGlyphs
// A paragraph with no right-to-left character skips FriBidi altogether, and all scratch memory
// lives on between calls, so that a label such as the score, relaid every frame with glyphs
// already in the atlas, costs no allocation.
#include "platform/text/Layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/LayerLog.h"
#include "platform/text/Font.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/LineBreaks.h"
#include "platform/text/Markup.h"

namespace text {
namespace {

constexpr int kMaxPixelSize = 512;

struct TextRun {
    std::uint32_t start, end;  // characters [start, end) of the whole text
    const FontFace* face;
    hb_script_t script;
    FriBidiLevel level;
    std::uint32_t glyphStart, glyphEnd;  // in Scratch::runGlyphs
};

struct ShapedGlyph {
    std::uint32_t glyphId;
    std::uint32_t character;          // the cluster's first character, an index into the whole text
    float advance, xOffset, yOffset;  // pixels; yOffset points up, as in the font
    const FontFace* face;
};

// A run, or the part of one, on one line.
struct Piece {
    std::uint32_t glyphStart, glyphEnd;  // in Scratch::pieceGlyphs
    FriBidiLevel level;
};

struct LineRange {
    std::uint32_t start, end;
    bool wrapped;  // ends at a wrap rather than at the end of its paragraph
};

struct Line {
    std::uint32_t glyphStart, glyphEnd;  // in Scratch::lineGlyphs, left to right
    float width;
};

struct Scratch {
    StyledText styled;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<float> advances;       // per character: its cluster's advance, 0 inside a cluster
    std::vector<std::uint8_t> breaks;  // per character of the paragraph: a line may start here
    std::vector<TextRun> runs;
    std::vector<ShapedGlyph> runGlyphs;
    std::vector<LineRange> lineRanges;
    std::vector<Piece> pieces;
    std::vector<ShapedGlyph> pieceGlyphs;
    std::vector<ShapedGlyph> lineGlyphs;
    std::vector<Line> lines;
    hb_buffer_t* buffer = hb_buffer_create();

    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { hb_buffer_destroy(buffer); }
};

OnceFlag gNoFontReported;
OnceFlag gBadSizeReported;
OnceFlag gBadBoxReported;
OnceFlag gAtlasTooSmallReported;

bool IsIgnorable(std::uint32_t c) {
    return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

// Whether a paragraph needs the bidi algorithm at all: without right-to-left letters, Arabic
// digits or explicit embeddings every level is 0.
bool NeedsBidi(FriBidiCharType type) {
    switch (type) {
        case FRIBIDI_TYPE_LTR:
        case FRIBIDI_TYPE_EN:
        case FRIBIDI_TYPE_ES:
        case FRIBIDI_TYPE_ET:
        case FRIBIDI_TYPE_CS:
        case FRIBIDI_TYPE_NSM:
        case FRIBIDI_TYPE_BN:
        case FRIBIDI_TYPE_BS:
        case FRIBIDI_TYPE_SS:
        case FRIBIDI_TYPE_WS:
        case FRIBIDI_TYPE_ON:
            return false;
        default:
            return true;
    }
}

float ValidOr(float value, float fallback, float minimum) {
    if (!std::isfinite(value) || value < minimum) {
        if (gBadBoxReported.First()) {
            LogError("a label asked for a box or line spacing of %g; using %g instead", value, fallback);
        }
        return fallback;
    }
    return value;
}

class Layouter {
public:
    Layouter(const LayoutRequest& request, Scratch& scratch, const FontFace& primary)
        : request(request), s(scratch), font(*request.font), primary(primary) {
        pixelSize = std::clamp(request.pixelSize, 1, kMaxPixelSize);
        if (pixelSize != request.pixelSize && gBadSizeReported.First()) {
            LogError("text size %d px is outside 1..%d; using %d", request.pixelSize, kMaxPixelSize,
                     pixelSize);
        }
        boxWidth = ValidOr(request.boxWidth, 0, 0);
        boxHeight = ValidOr(request.boxHeight, 0, 0);
        const float spacing = ValidOr(request.lineSpacing, 1, -1e6f);
        const float scale = float(pixelSize) / float(primary.UnitsPerEm());
        ascender = float(primary.Ascender()) * scale;
        descender = float(primary.Descender()) * scale;
        lineStep = (ascender - descender + float(primary.LineGap()) * scale) * spacing;
    }

    void LayOut(TextLayout& out) {
        ParseMarkup(request.text, request.color, s.styled);
        std::vector<std::uint32_t>& chars = s.styled.codepoints;
        for (std::uint32_t& c : chars) {
            if ((c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) c = ' ';
        }
        const std::size_t count = chars.size();
        s.types.resize(count);
        s.brackets.resize(count);
        s.levels.resize(count);
        s.advances.resize(count);
        s.lines.clear();
        s.lineGlyphs.clear();
        if (count > 0) {
            std::uint32_t start = 0;
            for (std::uint32_t i = 0; i <= count; ++i) {
                if (i == count || chars[i] == '\n') {
                    LayOutParagraph(start, i);
                    start = i + 1;
                }
            }
        }

        out.lines = int(s.lines.size());
        out.widestWord = widestWord;
        for (const Line& line : s.lines)
            out.width = std::max(out.width, line.width);
        out.height = out.lines == 0 ? 0 : ascender - descender + float(out.lines - 1) * lineStep;
        GlyphAtlas* atlas = request.atlas;
        if (!atlas) return;
        if (!PlaceGlyphs(*atlas, out)) {
            // The atlas is full: start it afresh and place this label into the empty pages.
            atlas->Clear();
            out.glyphs.clear();
            if (!PlaceGlyphs(*atlas, out) && gAtlasTooSmallReported.First()) {
                LogError(
                    "one label needs more than the glyph atlas holds (%d pages of %d px); "
                    "some of its glyphs are not drawn",
                    atlas->MaxPages(), atlas->PageSize());
            }
        }
        out.atlasGeneration = atlas->Generation();
    }

private:
    void LayOutParagraph(std::uint32_t start, std::uint32_t end) {
        paragraphStart = start;
        paragraphEnd = end;
        if (start == end) {
            s.lines.push_back({std::uint32_t(s.lineGlyphs.size()), std::uint32_t(s.lineGlyphs.size()), 0});
            return;
        }
        const FriBidiLevel baseLevel = ResolveLevels();
        Itemise();
        s.runGlyphs.clear();
        std::fill(s.advances.begin() + start, s.advances.begin() + end, 0.0f);
        for (TextRun& run : s.runs) {
            run.glyphStart = std::uint32_t(s.runGlyphs.size());
            ShapeRange(run.start, run.end, run, run.level, s.runGlyphs);
            run.glyphEnd = std::uint32_t(s.runGlyphs.size());
        }
        for (const ShapedGlyph& glyph : s.runGlyphs)
            s.advances[glyph.character] += glyph.advance;
        FindLineBreaks(s.styled.codepoints.data() + start, end - start, font.Language(), s.breaks);
        MeasureWords();
        BreakLines();
        for (const LineRange& range : s.lineRanges)
            BuildLine(range, baseLevel);
    }

    FriBidiLevel ResolveLevels() {
        const FriBidiStrIndex length = FriBidiStrIndex(paragraphEnd - paragraphStart);
        const std::uint32_t* chars = s.styled.codepoints.data() + paragraphStart;
        FriBidiCharType* types = s.types.data() + paragraphStart;
        FriBidiLevel* levels = s.levels.data() + paragraphStart;
        fribidi_get_bidi_types(chars, length, types);
        const bool needed = request.direction == ParagraphDirection::rightToLeft ||
                            std::any_of(types, types + length, NeedsBidi);
        if (!needed) {
            std::fill(levels, levels + length, 0);
            return 0;
        }
        FriBidiBracketType* brackets = s.brackets.data() + paragraphStart;
        fribidi_get_bracket_types(chars, length, types, brackets);
        FriBidiParType direction = request.direction == ParagraphDirection::automatic     ? FRIBIDI_PAR_ON
                                   : request.direction == ParagraphDirection::leftToRight ? FRIBIDI_PAR_LTR
                                                                                          : FRIBIDI_PAR_RTL;
        if (fribidi_get_par_embedding_levels_ex(types, brackets, length, &direction, levels) == 0) {
            std::fill(levels, levels + length, 0);  // out of memory: show it left to right
            return 0;
        }
        return FRIBIDI_DIR_TO_LEVEL(direction);
    }

    // Splits the paragraph where the face, the script or the bidi level changes. Digits,
    // spaces, punctuation and marks stay with the run before them when its face has them, so a
    // sentence is not cut at every space; a character goes to a fallback face only when the
    // faces before it in the chain lack it.
    void Itemise() {
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        const std::uint32_t* chars = s.styled.codepoints.data();
        hb_script_t leading = HB_SCRIPT_INVALID;
        for (std::uint32_t i = paragraphStart; i < paragraphEnd && leading == HB_SCRIPT_INVALID; ++i) {
            const hb_script_t script = hb_unicode_script(unicode, chars[i]);
            if (!IsNeutral(script)) leading = script;
        }
        s.runs.clear();
        const FontFace* face = nullptr;
        hb_script_t script = leading;
        for (std::uint32_t i = paragraphStart; i < paragraphEnd; ++i) {
            const std::uint32_t c = chars[i];
            const hb_script_t own = hb_unicode_script(unicode, c);
            const bool neutral = IsNeutral(own);
            const FontFace* chosen = nullptr;
            if (face &&
                (IsIgnorable(c) || ((neutral || AttachesToPrevious(c)) && face->GlyphIndex(c) != 0))) {
                chosen = face;
            } else {
                chosen = font.FaceFor(c);
                if (!chosen) chosen = face ? face : &primary;  // nobody has it: the box it is
            }
            if (!neutral) {
                script = own;
            } else if (script == HB_SCRIPT_INVALID) {
                script = FaceScript(*chosen);
            }
            const FriBidiLevel level = s.levels[i];
            if (s.runs.empty() || s.runs.back().face != chosen || s.runs.back().script != script ||
                s.runs.back().level != level) {
                s.runs.push_back({i, i + 1, chosen, script, level, 0, 0});
            } else {
                s.runs.back().end = i + 1;
            }
            face = chosen;
        }
    }

    static bool IsNeutral(hb_script_t script) {
        return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
    }

    static hb_script_t FaceScript(const FontFace& face) {
        if (face.Script().empty()) return HB_SCRIPT_LATIN;
        return hb_script_from_string(face.Script().c_str(), int(face.Script().size()));
    }

    // Shapes characters [start, end) of the paragraph with the rest of it as context, so that
    // a word cut by a line break still joins the way it does in the whole sentence.
    void ShapeRange(std::uint32_t start, std::uint32_t end, const TextRun& run, FriBidiLevel level,
                    std::vector<ShapedGlyph>& into) {
        hb_font_t* hbFont = run.face->HarfBuzzFont();
        if (!hbFont) return;
        hb_buffer_t* buffer = s.buffer;
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_flags(buffer, hb_buffer_flags_t((start == paragraphStart ? HB_BUFFER_FLAG_BOT : 0) |
                                                      (end == paragraphEnd ? HB_BUFFER_FLAG_EOT : 0)));
        hb_buffer_add_utf32(buffer, s.styled.codepoints.data() + paragraphStart,
                            int(paragraphEnd - paragraphStart), start - paragraphStart, int(end - start));
        hb_buffer_set_direction(buffer, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.script);
        const std::string& language = run.face->Language().empty() ? font.Language() : run.face->Language();
        hb_buffer_set_language(buffer, hb_language_from_string(language.c_str(), int(language.size())));
        hb_shape(hbFont, buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const float scale = float(pixelSize) / float(run.face->UnitsPerEm());
        for (unsigned i = 0; i < count; ++i) {
            into.push_back({infos[i].codepoint, paragraphStart + infos[i].cluster,
                            float(positions[i].x_advance) * scale, float(positions[i].x_offset) * scale,
                            float(positions[i].y_offset) * scale, run.face});
        }
    }

    // The widest run of characters between two break opportunities, trailing spaces left out.
    void MeasureWords() {
        const std::uint32_t* chars = s.styled.codepoints.data();
        float word = 0, spaces = 0;
        for (std::uint32_t i = paragraphStart; i < paragraphEnd; ++i) {
            if (i > paragraphStart && s.breaks[i - paragraphStart]) word = spaces = 0;
            if (IsBreakSpace(chars[i])) {
                spaces += s.advances[i];
            } else {
                word += spaces + s.advances[i];
                spaces = 0;
            }
            widestWord = std::max(widestWord, word);
        }
    }

    // Greedy filling: a line takes characters until the next visible one would pass the box
    // edge, then ends at the last break opportunity (or, inside a word longer than the box,
    // before that character). Spaces never push a line over; they hang at its end.
    void BreakLines() {
        s.lineRanges.clear();
        if (boxWidth <= 0) {
            s.lineRanges.push_back({paragraphStart, paragraphEnd, false});
            return;
        }
        const std::uint32_t* chars = s.styled.codepoints.data();
        std::uint32_t lineStart = paragraphStart;
        while (lineStart < paragraphEnd) {
            std::uint32_t lineEnd = paragraphEnd;
            std::uint32_t lastBreak = lineStart;
            float width = 0;
            for (std::uint32_t i = lineStart; i < paragraphEnd; ++i) {
                if (i > lineStart && s.breaks[i - paragraphStart]) {
                    lastBreak = i;
                }
                const float advance = s.advances[i];
                if (!IsBreakSpace(chars[i]) && i > lineStart && width + advance > boxWidth) {
                    lineEnd = lastBreak > lineStart ? lastBreak : ForcedBreak(lineStart, i);
                    break;
                }
                width += advance;
            }
            s.lineRanges.push_back({lineStart, lineEnd, lineEnd < paragraphEnd});
            lineStart = lineEnd;
        }
    }

    std::uint32_t ForcedBreak(std::uint32_t lineStart, std::uint32_t at) const {
        for (std::uint32_t i = at; i > lineStart; --i) {
            if (!AttachesToPrevious(s.styled.codepoints[i])) return i;
        }
        return at;
    }

    void BuildLine(const LineRange& range, FriBidiLevel baseLevel) {
        const std::uint32_t* chars = s.styled.codepoints.data();
        std::uint32_t contentEnd = range.end;
        while (contentEnd > range.start && IsBreakSpace(chars[contentEnd - 1]))
            --contentEnd;
        // Spaces ending a paragraph take its direction (they sit at its end, not inside an
        // embedded number); spaces at a wrap are dropped. Spaces already at the paragraph's
        // level need no cut.
        const FriBidiLevel* levels = s.levels.data();
        if (!range.wrapped && std::all_of(levels + contentEnd, levels + range.end,
                                          [baseLevel](FriBidiLevel l) { return l == baseLevel; })) {
            contentEnd = range.end;
        }

        s.pieces.clear();
        s.pieceGlyphs.clear();
        for (const TextRun& run : s.runs) {
            AddPiece(run, std::max(run.start, range.start), std::min(run.end, contentEnd), run.level);
        }
        if (!range.wrapped) {
            for (const TextRun& run : s.runs) {
                AddPiece(run, std::max(run.start, contentEnd), std::min(run.end, range.end), baseLevel);
            }
        }
        ReorderPieces();

        Line line{std::uint32_t(s.lineGlyphs.size()), 0, 0};
        for (const Piece& piece : s.pieces) {
            for (std::uint32_t g = piece.glyphStart; g < piece.glyphEnd; ++g) {
                s.lineGlyphs.push_back(s.pieceGlyphs[g]);
                line.width += s.pieceGlyphs[g].advance;
            }
        }
        line.glyphEnd = std::uint32_t(s.lineGlyphs.size());
        s.lines.push_back(line);
    }

    void AddPiece(const TextRun& run, std::uint32_t start, std::uint32_t end, FriBidiLevel level) {
        if (start >= end) return;
        const std::uint32_t first = std::uint32_t(s.pieceGlyphs.size());
        if (start == run.start && end == run.end && level == run.level) {
            s.pieceGlyphs.insert(s.pieceGlyphs.end(), s.runGlyphs.begin() + run.glyphStart,
                                 s.runGlyphs.begin() + run.glyphEnd);
        } else {
            ShapeRange(start, end, run, level, s.pieceGlyphs);
        }
        s.pieces.push_back({first, std::uint32_t(s.pieceGlyphs.size()), level});
    }

    // Rule L2 of the bidi algorithm on whole pieces: from the highest level down to the lowest
    // odd one, reverse every stretch of pieces at that level or above. HarfBuzz already gave
    // each piece's glyphs in visual order.
    void ReorderPieces() {
        if (s.pieces.empty()) return;
        FriBidiLevel highest = 0;
        FriBidiLevel lowest = std::numeric_limits<FriBidiLevel>::max();
        for (const Piece& piece : s.pieces) {
            highest = std::max(highest, piece.level);
            lowest = std::min(lowest, piece.level);
        }
        const int lowestOdd = (lowest % 2 == 1) ? lowest : lowest + 1;
        for (int level = highest; level >= lowestOdd; --level) {
            auto it = s.pieces.begin();
            while (it != s.pieces.end()) {
                if (it->level < level) {
                    ++it;
                    continue;
                }
                auto stretchEnd =
                    std::find_if(it, s.pieces.end(), [level](const Piece& p) { return p.level < level; });
                std::reverse(it, stretchEnd);
                it = stretchEnd;
            }
        }
    }

    // Returns false when the atlas ran out of room before every glyph was placed.
    bool PlaceGlyphs(GlyphAtlas& atlas, TextLayout& out) const {
        const float referenceWidth = boxWidth > 0 ? boxWidth : out.width;
        const float referenceHeight = boxHeight > 0 ? boxHeight : out.height;
        const float alignY = request.verticalAlign == VerticalAlign::top      ? 0
                             : request.verticalAlign == VerticalAlign::middle ? 0.5f
                                                                              : 1.0f;
        const float alignX = request.horizontalAlign == HorizontalAlign::left     ? 0
                             : request.horizontalAlign == HorizontalAlign::centre ? 0.5f
                                                                                  : 1.0f;
        const float top = (referenceHeight - out.height) * alignY;
        const float texel = 1.0f / float(atlas.PageSize());
        bool complete = true;
        for (std::size_t index = 0; index < s.lines.size(); ++index) {
            const Line& line = s.lines[index];
            const float baseline = std::round(top + ascender + float(index) * lineStep);
            float pen = (referenceWidth - line.width) * alignX;
            for (std::uint32_t g = line.glyphStart; g < line.glyphEnd; ++g) {
                const ShapedGlyph& shaped = s.lineGlyphs[g];
                const AtlasGlyph* glyph = atlas.Lookup(*shaped.face, shaped.glyphId, pixelSize);
                if (!glyph) {
                    complete = false;
                } else if (glyph->width > 0) {
                    PlacedGlyph placed;
                    placed.x0 = std::round(pen + shaped.xOffset) + float(glyph->left);
                    placed.y0 = baseline - std::round(shaped.yOffset) - float(glyph->top);
                    placed.x1 = placed.x0 + float(glyph->width);
                    placed.y1 = placed.y0 + float(glyph->height);
                    placed.page = glyph->page;
                    placed.u0 = float(glyph->x) * texel;
                    placed.v0 = float(glyph->y) * texel;
                    placed.u1 = float(glyph->x + glyph->width) * texel;
                    placed.v1 = float(glyph->y + glyph->height) * texel;
                    placed.color = s.styled.colors[shaped.character];
                    placed.glyphId = shaped.glyphId;
                    placed.face = shaped.face;
                    placed.textOffset = s.styled.sourceOffsets[shaped.character];
                    out.glyphs.push_back(placed);
                }
                pen += shaped.advance;
            }
        }
        return complete;
    }

    const LayoutRequest& request;
    Scratch& s;
    const Font& font;
    const FontFace& primary;
    int pixelSize = 0;
    float boxWidth = 0;
    float boxHeight = 0;
    float ascender = 0;
    float descender = 0;
    float lineStep = 0;
    std::uint32_t paragraphStart = 0;
    float widestWord = 0;
    std::uint32_t paragraphEnd = 0;
};

}  // namespace

void Layout(const LayoutRequest& request, TextLayout& out) {
    out.glyphs.clear();
    out.width = 0;
    out.height = 0;
    out.lines = 0;
    out.widestWord = 0;
    out.atlasGeneration = request.atlas ? request.atlas->Generation() : 0;
    const FontFace* primary = request.font ? request.font->Primary() : nullptr;
    if (!primary) {
        if (gNoFontReported.First()) {
            LogError(request.font ? "a label's font has no usable face; it is drawn empty"
                                  : "a label was laid out without a font; it is drawn empty");
        }
        return;
    }
    static thread_local Scratch scratch;
    Layouter(request, scratch, *primary).LayOut(out);
}

TextLayout Layout(const LayoutRequest& request) {
    TextLayout out;
    Layout(request, out);
    return out;
}

}  // namespace text
