// The fonts of the game's eleven languages, found where Debian installs its Noto fonts
// (fonts-noto-core, fonts-noto-cjk) with DejaVu (fonts-dejavu-core) as the last resort.
// Each language has a font for the regular text style (the A list of language fonts) and one
// for the bold style (the B list); every font falls back to the other families for characters
// it lacks. Missing files are reported at construction, one line each, naming the package to
// install; the labels of that language then use a font that exists. Files are opened only when
// a label first needs them. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/text/Font.h"
#include "platform/text/FontFace.h"

namespace text {

// The game's language order (the index the language list and the text tables use).
enum class Language : int {
    english,
    russian,
    french,
    german,
    spanish,
    portuguese,
    arabic,
    japanese,
    korean,
    chinese,
    vietnamese,
};
inline constexpr int kLanguageCount = 11;

enum class FontStyle : int {
    regular,  // the A list
    bold,     // the B list: bold where the family has one, else regular
};

class FontLibrary {
public:
    struct FontFile {
        std::string path;
        std::string package;  // Debian package that installs it, for the error line
    };
    // Where each family's files are, indexed by FontStyle. The CJK file is a collection whose
    // faces 0, 1 and 2 are the Japanese, Korean and simplified Chinese forms.
    struct Config {
        std::array<FontFile, 2> latin;
        std::array<FontFile, 2> arabic;
        std::array<FontFile, 2> cjk;
        std::array<FontFile, 2> lastResort;
        // Searched for any font file when none of the files above exists.
        std::vector<std::string> searchDirs;

        static Config Debian();
    };

    FontLibrary();  // Config::Debian()
    explicit FontLibrary(Config config);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Never null. An index outside 0..10 is reported once and gives the English font; when no
    // font file exists at all, the font has no faces and lays out nothing.
    const Font* FontFor(int languageIndex, FontStyle style) const;
    const Font* FontFor(Language language, FontStyle style) const { return FontFor(int(language), style); }

    // "en", "ru", "fr", "de", "es", "pt", "ar", "ja", "ko", "zh-Hans", "vi"; nullptr outside 0..10.
    static const char* LanguageTag(int languageIndex);

private:
    const FontFace* AddFace(const std::array<FontFile, 2>& files, int style, int faceIndex,
                            const char* language, const char* script);
    const FontFace* FindFace(const std::string& path, int faceIndex) const;
    void ReportMissing(const FontFile& file);
    const FontFace* AnyInstalledFace(const std::vector<std::string>& searchDirs);

    std::vector<std::unique_ptr<FontFace>> faces;
    std::vector<std::string> reportedMissing;
    std::array<std::unique_ptr<Font>, 2 * kLanguageCount> fonts;
    mutable OnceFlag badIndexReported;
};

}  // namespace text
