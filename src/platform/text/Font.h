// A label's font: a chain of faces, the first one the font's own, the others drawing the
// characters it lacks (Latin in an Arabic label, a Chinese name in an English one), so that a
// mixed line shows no empty boxes when any face has the glyph. It also carries the language
// the label is written in, which picks language-specific forms when shaping.
#pragma once

#include <string>
#include <vector>

#include "platform/text/FontFace.h"

namespace text {

class Font {
public:
    // `faces` are owned elsewhere (the FontLibrary) and outlive the font.
    Font(std::string name, std::string language, std::vector<const FontFace*> faces);

    const std::string& Name() const { return name; }
    const std::string& Language() const { return language; }
    const std::vector<const FontFace*>& Faces() const { return faces; }

    // The first face that opens: its line metrics set the label's line height. nullptr when
    // none does (the missing files were reported).
    const FontFace* Primary() const;

    // The face that draws `codepoint`: the first face of the chain that has it, or nullptr
    // when none has. Faces further down the chain are opened only when reached.
    const FontFace* FaceFor(char32_t codepoint) const;

private:
    std::string name;
    std::string language;
    std::vector<const FontFace*> faces;
};

}  // namespace text
