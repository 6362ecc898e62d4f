// One face of a font file (a path and a face index inside a collection), opened with FreeType
// on first use and shaped with HarfBuzz through hb-ft. Opening is lazy so that the big CJK
// collection costs nothing until a label needs one of its characters. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct FT_FaceRec_;
struct hb_font_t;

namespace text {

class FontFace {
public:
    // `language` (BCP 47) is the language this face always shapes with, for faces that exist
    // for one language (the CJK collection: "ja", "ko", "zh-Hans"); empty means the label's
    // language. `script` (ISO 15924, "Arab") is what a run of only neutral characters (digits,
    // punctuation) shapes as when nothing around it decides; empty means Latin. `package` is
    // the Debian package the file comes from, named in the error line when it is damaged.
    FontFace(std::string path, int faceIndex, std::string language = {}, std::string script = {},
             std::string package = {});
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return path; }
    int FaceIndex() const { return faceIndex; }
    const std::string& Language() const { return language; }
    const std::string& Script() const { return script; }
    const std::string& Package() const { return package; }
    // Small number unique to this face in the process; the atlas keys glyphs with it.
    std::uint32_t Id() const { return id; }

    // Opens the file the first time; a file that cannot be opened is reported once, and the
    // face then behaves as one without glyphs. Returns whether the face is usable.
    bool Load() const;
    bool IsLoaded() const;

    // The face's glyph for a character, 0 when it has none (or cannot be opened).
    std::uint32_t GlyphIndex(char32_t codepoint) const;

    // Name of the face as the font file gives it ("Noto Sans CJK JP"); empty until loaded.
    std::string FamilyName() const;
    // Design units per em and the horizontal-layout line metrics in those units
    // (descender negative); zeros when the face cannot be opened.
    int UnitsPerEm() const;
    int Ascender() const;
    int Descender() const;
    int LineGap() const;

    // For the layout and the atlas: the HarfBuzz font (at a scale of one unit per font unit)
    // and the FreeType face set to a pixel size. nullptr when the face cannot be opened.
    hb_font_t* HarfBuzzFont() const;
    FT_FaceRec_* FreeTypeFaceAtSize(int pixelSize) const;

private:
    struct Handles;

    std::string path;
    int faceIndex;
    std::string language;
    std::string script;
    std::string package;
    std::uint32_t id;
    mutable bool triedLoad = false;
    mutable std::unique_ptr<Handles> handles;
};

}  // namespace text
