// A font as a fallback chain of faces.
#include "platform/text/Font.h"

namespace text {

Font::Font(std::string name, std::string language, std::vector<const FontFace*> faces)
    : name(std::move(name)), language(std::move(language)), faces(std::move(faces)) {}

const FontFace* Font::Primary() const {
    for (const FontFace* face : faces) {
        if (face->Load()) return face;
    }
    return nullptr;
}

const FontFace* Font::FaceFor(char32_t codepoint) const {
    for (const FontFace* face : faces) {
        // Index 0 means "no glyph", and a face whose file fails to open also answers 0, so both
        // cases move on to the next face in the chain.
        if (face->GlyphIndex(codepoint) != 0) return face;
    }
    return nullptr;
}

}  // namespace text
