// Opening a face: FreeType reads (and maps) the file, HarfBuzz reads the face's layout tables
// through hb-ft. Shaping runs at one unit per font unit with HarfBuzz's own metrics, so one
// HarfBuzz font serves every pixel size; FreeType's size is set only for rasterising.
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <atomic>

#include "platform/engine/LayerLog.h"

namespace text {
namespace {

// One FreeType library shared by every face and released with the last of them.
class FreeTypeLibrary {
public:
    // The static holds only a weak reference, so it does not keep FreeType running. While some
    // face holds the library, callers share it; after the last one lets go, lock() gives null and
    // the next call starts a new one.
    static std::shared_ptr<FreeTypeLibrary> Get() {
        static std::weak_ptr<FreeTypeLibrary> shared;
        std::shared_ptr<FreeTypeLibrary> library = shared.lock();
        if (!library) {
            library = std::make_shared<FreeTypeLibrary>();
            shared = library;
        }
        return library;
    }
    FreeTypeLibrary() {
        // A failed start leaves a null handle, which Load() tests before using it and the
        // destructor skips.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
    FT_Library Handle() const { return library; }

private:
    FT_Library library = nullptr;
};

const char* FreeTypeErrorText(FT_Error error) {
    const char* message = FT_Error_String(error);  // null unless FreeType kept its messages
    if (message) return message;
    switch (error) {
        case FT_Err_Cannot_Open_Resource:
            return "cannot open the file";
        case FT_Err_Unknown_File_Format:
            return "not a font file";
        case FT_Err_Invalid_File_Format:
            return "damaged font file";
        case FT_Err_Invalid_Argument:
            return "no such face in the file";
        case FT_Err_Out_Of_Memory:
            return "out of memory";
        default:
            return "FreeType could not read it";
    }
}

// Ids start at 1 and go up by one per constructed face, so 0 is not handed out unless the counter
// wraps.
std::atomic<std::uint32_t> gNextId{1};

}  // namespace

struct FontFace::Handles {
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face ftFace = nullptr;
    hb_font_t* hbFont = nullptr;
    int pixelSize = 0;
    int unitsPerEm = 0;
    hb_font_extents_t extents{};

    // The order matters: the HarfBuzz font goes first, then this struct's hold on the FreeType
    // face. The library member is released only after this body has run, so FreeType is still up
    // when the face closes.
    ~Handles() {
        if (hbFont) hb_font_destroy(hbFont);
        if (ftFace) FT_Done_Face(ftFace);
    }
};

FontFace::FontFace(std::string path, int faceIndex, std::string language, std::string script,
                   std::string package)
    : path(std::move(path)),
      faceIndex(faceIndex),
      language(std::move(language)),
      script(std::move(script)),
      package(std::move(package)),
      id(gNextId.fetch_add(1)) {}

FontFace::~FontFace() = default;

bool FontFace::Load() const {
    // One attempt per face: a failure is remembered too, so a missing file is logged once and
    // later calls return false without touching the disk.
    if (triedLoad) return handles != nullptr;
    triedLoad = true;
    auto opened = std::make_unique<Handles>();
    opened->library = FreeTypeLibrary::Get();
    if (!opened->library->Handle()) {
        LogError("FreeType did not start; text cannot be drawn");
        return false;
    }
    const FT_Error error = FT_New_Face(opened->library->Handle(), path.c_str(), faceIndex, &opened->ftFace);
    if (error != 0) {
        opened->ftFace = nullptr;
        // The temporary string behind c_str() lives until the end of this whole statement, so the
        // pointer is valid during the call.
        LogError("cannot use font %s (face %d): %s; reinstall %s, labels fall back to another font",
                 path.c_str(), faceIndex, FreeTypeErrorText(error),
                 package.empty() ? "the font" : ("the Debian package " + package).c_str());
        return false;
    }
    // The HarfBuzz face takes its own reference to the FreeType face, and the font created next
    // takes one to the HarfBuzz face. Dropping the local reference therefore leaves the font as
    // the owner.
    hb_face_t* hbFace = hb_ft_face_create_referenced(opened->ftFace);
    opened->hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    opened->unitsPerEm = int(hb_face_get_upem(hb_font_get_face(opened->hbFont)));
    // With scale equal to units per em, results come in font units: in a face of 1000 units, an
    // advance of 500 stays 500 and means 16 pixels at size 32.
    hb_font_set_scale(opened->hbFont, opened->unitsPerEm, opened->unitsPerEm);
    hb_font_get_h_extents(opened->hbFont, &opened->extents);
    // Stored only once everything is open, so non-null handles mean a usable face; the early
    // returns free the partial set instead.
    handles = std::move(opened);
    return true;
}

bool FontFace::IsLoaded() const {
    return handles != nullptr;
}

std::uint32_t FontFace::GlyphIndex(char32_t codepoint) const {
    if (!Load()) return 0;
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(handles->hbFont, codepoint, &glyph) ? glyph : 0;
}

std::string FontFace::FamilyName() const {
    // Does not open the face, so the name is empty until some other call has loaded it.
    if (!handles || !handles->ftFace->family_name) return {};
    std::string name = handles->ftFace->family_name;
    if (handles->ftFace->style_name) name += std::string(" ") + handles->ftFace->style_name;
    return name;
}

int FontFace::UnitsPerEm() const {
    return Load() ? handles->unitsPerEm : 0;
}
int FontFace::Ascender() const {
    return Load() ? int(handles->extents.ascender) : 0;
}
int FontFace::Descender() const {
    return Load() ? int(handles->extents.descender) : 0;
}
int FontFace::LineGap() const {
    return Load() ? int(handles->extents.line_gap) : 0;
}

hb_font_t* FontFace::HarfBuzzFont() const {
    return Load() ? handles->hbFont : nullptr;
}

// The size is state on the one shared FreeType face: a later call with another size changes the
// face returned earlier, so finish rasterising at one size before asking for the next. If setting
// fails, the remembered size stays as it was.
FT_FaceRec_* FontFace::FreeTypeFaceAtSize(int pixelSize) const {
    if (!Load()) return nullptr;
    if (handles->pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(handles->ftFace, 0, FT_UInt(pixelSize)) != 0) return nullptr;
        handles->pixelSize = pixelSize;
    }
    return handles->ftFace;
}

}  // namespace text
