// Building the eleven languages' fonts out of the installed families. The faces are shared:
// Noto Sans serves seven languages and is the Latin fallback of the others.
#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace text {
namespace {

// Makes a face for each configured file that exists, then chains the faces into one font per
// language and style, all inside the constructor. AddFace hands back the face it already made for
// a path and index, so the chains share pointers into the faces vector. If no configured file
// gives a face, a search of the font directories supplies one for all chains. After that FontFor
// just indexes a flat array.
enum class Family { latin, arabic, cjk };

// cjkFace matters to the other languages too, since their chains also take one CJK face: with 0,
// Han characters in a Russian label come from the Japanese face.
struct LanguageInfo {
    const char* tag;
    Family family;
    int cjkFace;  // the face of the CJK collection this language reads best in
};

// In the game's language order.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {"en", Family::latin, 0},
    {"ru", Family::latin, 0},
    {"fr", Family::latin, 0},
    {"de", Family::latin, 0},
    {"es", Family::latin, 0},
    {"pt", Family::latin, 0},
    {"ar", Family::arabic, 0},
    {"ja", Family::cjk, 0},
    {"ko", Family::cjk, 1},
    {"zh-Hans", Family::cjk, 2},
    {"vi", Family::latin, 0},
}};

constexpr int kCjkFaces = 3;
// The position in this table and in kCjkScript is the face index in the collection, the same
// number as cjkFace above.
constexpr const char* kCjkLanguage[kCjkFaces] = {"ja", "ko", "zh-Hans"};
constexpr const char* kCjkScript[kCjkFaces] = {"Hani", "Hang", "Hani"};

bool IsFontFile(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The error_code overload does not throw, so a path that cannot be examined counts as missing,
// like an absent one.
bool Exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

FontLibrary::Config FontLibrary::Config::Debian() {
    const std::string noto = "/usr/share/fonts/truetype/noto/";
    const std::string notoCjk = "/usr/share/fonts/opentype/noto/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    Config config;
    config.latin = {{{noto + "NotoSans-Regular.ttf", "fonts-noto-core"},
                     {noto + "NotoSans-Bold.ttf", "fonts-noto-core"}}};
    config.arabic = {{{noto + "NotoSansArabic-Regular.ttf", "fonts-noto-core"},
                      {noto + "NotoSansArabic-Bold.ttf", "fonts-noto-core"}}};
    config.cjk = {{{notoCjk + "NotoSansCJK-Regular.ttc", "fonts-noto-cjk"},
                   {notoCjk + "NotoSansCJK-Bold.ttc", "fonts-noto-cjk"}}};
    config.lastResort = {{{dejavu + "DejaVuSans.ttf", "fonts-dejavu-core"},
                          {dejavu + "DejaVuSans-Bold.ttf", "fonts-dejavu-core"}}};
    config.searchDirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
    return config;
}

FontLibrary::FontLibrary() : FontLibrary(Config::Debian()) {}

FontLibrary::FontLibrary(Config config) {
    struct StyleFaces {
        const FontFace* latin;
        const FontFace* arabic;
        const FontFace* cjk[kCjkFaces];
        const FontFace* lastResort;
    } styles[2];
    // Both styles get their faces before any chain is built, because the second loop may borrow
    // the other style's last resort. Regular goes first, so its missing files are already reported
    // when bold falls back to them.
    for (int style = 0; style < 2; ++style) {
        StyleFaces& s = styles[style];
        s.latin = AddFace(config.latin, style, 0, "", "Latn");
        s.arabic = AddFace(config.arabic, style, 0, "", "Arab");
        for (int k = 0; k < kCjkFaces; ++k) {
            s.cjk[k] = AddFace(config.cjk, style, k, kCjkLanguage[k], kCjkScript[k]);
        }
        s.lastResort = AddFace(config.lastResort, style, 0, "", "");
    }
    const FontFace* anyFace = faces.empty() ? AnyInstalledFace(config.searchDirs) : nullptr;

    for (int style = 0; style < 2; ++style) {
        const StyleFaces& s = styles[style];
        // AddFace lets bold fall back to regular but not the reverse. This covers the reverse for
        // the last resort, so regular text can use the bold file when it is the one installed.
        const FontFace* lastResort = s.lastResort ? s.lastResort : styles[1 - style].lastResort;
        for (int language = 0; language < kLanguageCount; ++language) {
            const LanguageInfo& info = kLanguages[language];
            const FontFace* cjkFace = s.cjk[info.cjkFace];
            const FontFace* own = info.family == Family::latin    ? s.latin
                                  : info.family == Family::arabic ? s.arabic
                                                                  : cjkFace;
            std::vector<const FontFace*> chain;
            const auto add = [&chain](const FontFace* face) {
                if (face && std::find(chain.begin(), chain.end(), face) == chain.end()) {
                    chain.push_back(face);
                }
            };
            // A language whose own file is missing reads in DejaVu, which covers Latin,
            // Cyrillic, Vietnamese and Arabic; the rest of the chain still fills the gaps.
            add(own ? own : lastResort);
            // For Japanese with all files present the chain is CJK face 0, Latin, Arabic, last
            // resort; the second add of the CJK face does nothing. Without the CJK files it is
            // last resort, Latin, Arabic.
            add(s.latin);
            add(s.arabic);
            add(cjkFace);
            add(lastResort);
            add(anyFace);

            std::string name = chain.empty() ? std::string("no font") : Stem(chain.front()->Path());
            name += std::string(" (") + info.tag + ")";
            // Regular fonts fill slots 0 to 10 and bold ones 11 to 21: bold Arabic is 1 * 11 + 6 =
            // 17. FontFor must use the same formula.
            fonts[style * kLanguageCount + language] =
                std::make_unique<Font>(std::move(name), info.tag, std::move(chain));
        }
    }
}

// Members are destroyed in reverse order of declaration, so the fonts go before the faces their
// chains point to.
FontLibrary::~FontLibrary() = default;

const Font* FontLibrary::FontFor(int languageIndex, FontStyle style) const {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) {
        if (badIndexReported.First()) {
            LogError("language index %d is not one of the 0..%d the game knows; using English", languageIndex,
                     kLanguageCount - 1);
        }
        languageIndex = 0;
    }
    return fonts[int(style == FontStyle::bold) * kLanguageCount + languageIndex].get();
}

const char* FontLibrary::LanguageTag(int languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) return nullptr;
    return kLanguages[languageIndex].tag;
}

const FontFace* FontLibrary::AddFace(const std::array<FontFile, 2>& files, int style, int faceIndex,
                                     const char* language, const char* script) {
    const FontFile* file = &files[style];
    if (!Exists(file->path)) {
        ReportMissing(*file);
        // A family without its bold file still has its regular one.
        file = &files[0];
        if (style == 0 || !Exists(file->path)) return nullptr;
    }
    // A bold request that fell back to the regular file finds the regular face here, and both
    // styles share it. The CJK faces have one path but different indexes, so they stay apart.
    if (const FontFace* known = FindFace(file->path, faceIndex)) return known;
    // Holding the faces by unique_ptr keeps pointers handed out earlier valid when the vector
    // grows.
    faces.push_back(std::make_unique<FontFace>(file->path, faceIndex, language, script, file->package));
    return faces.back().get();
}

const FontFace* FontLibrary::FindFace(const std::string& path, int faceIndex) const {
    for (const auto& face : faces) {
        if (face->Path() == path && face->FaceIndex() == faceIndex) return face.get();
    }
    return nullptr;
}

// The CJK file is asked for once per face, so without the list of reported paths one missing file
// would log three lines.
void FontLibrary::ReportMissing(const FontFile& file) {
    if (std::find(reportedMissing.begin(), reportedMissing.end(), file.path) != reportedMissing.end()) {
        return;
    }
    reportedMissing.push_back(file.path);
    if (file.package.empty()) {
        LogError("font file %s is missing; labels fall back to another installed font", file.path.c_str());
    } else {
        LogError(
            "font file %s is missing; install the Debian package %s "
            "(sudo apt-get install %s); until then labels fall back to another font",
            file.path.c_str(), file.package.c_str(), file.package.c_str());
    }
}

const FontFace* FontLibrary::AnyInstalledFace(const std::vector<std::string>& searchDirs) {
    for (const std::string& dir : searchDirs) {
        std::error_code error;
        std::vector<std::filesystem::path> found;
        // A directory that does not exist sets error and yields no files, without throwing. The
        // increment sets error anew, so a failed type check on one entry does not end the walk.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error) && IsFontFile(it->path())) found.push_back(it->path());
        }
        if (found.empty()) continue;
        // The iterator's order is unspecified; taking the smallest path gives the same choice on
        // each run with the same files.
        const std::string path = std::min_element(found.begin(), found.end())->string();
        if (const FontFace* known = FindFace(path, 0)) return known;
        faces.push_back(std::make_unique<FontFace>(path, 0));
        return faces.back().get();
    }
    LogError(
        "no font file found at all; labels stay empty until "
        "fonts-noto-core, fonts-noto-cjk and fonts-dejavu-core are installed");
    return nullptr;
}

}  // namespace text
