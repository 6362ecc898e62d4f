/*
 * Keeps a checked value twice, as text and as a Vigenère copy, and hands it back only while the
 * two agree. Saving escapes the value if the table lacks any of its characters, enciphers it and
 * writes the store once; loading deciphers the copy and compares, trying the unescaped form
 * second. The calls share one key, khoaBiMat, so SetKhoaFromDevice belongs before the first
 * checked load or save, and KeepUnverifiedRecord between it and the first save.
 */
#include "persistence/SaveLoadData.h"

#include "persistence/SettingsBackend.h"

namespace {

constexpr int tableSize = static_cast<int>(SaveLoadData::banKyTu.size());
constexpr char escapeMark = '/';
constexpr std::string_view hexDigits = "0123456789ABCDEF";

int PositionOf(char c) {
    const std::size_t p = SaveLoadData::banKyTu.find(c);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// A repeated character would break deciphering: PositionOf finds only the first place, so a result
// taken from the second would be read back with the wrong value.
constexpr bool TableHasEveryCharacterOnce() {
    for (std::size_t i = 0; i < SaveLoadData::banKyTu.size(); ++i)
        for (std::size_t j = i + 1; j < SaveLoadData::banKyTu.size(); ++j)
            if (SaveLoadData::banKyTu[i] == SaveLoadData::banKyTu[j]) return false;
    return true;
}
static_assert(TableHasEveryCharacterOnce());

}  // namespace

void SaveLoadData::SetKhoaFromDevice(std::string_view deviceUniqueIdentifier) {
    if (deviceUniqueIdentifier.empty()) return;
    khoaBiMat = std::string(deviceUniqueIdentifier.substr(0, 5));
}

// With the key "EvVFH7" and a text of 8 characters the stretched key is "EvVFH7Ev", giving 8, 37,
// 0, 28, 2, 24, 8, 37. An empty key gives zeros, which leave table characters unchanged.
std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const std::size_t length = chuoi.size();
    std::string stretched;
    // An empty key could never fill the length, so without this test the loop would not end.
    if (!khoa.empty()) {
        stretched.reserve(length);
        while (stretched.size() < length)
            stretched.append(khoa.substr(0, length - stretched.size()));
    }
    std::vector<int> positions(length, 0);
    std::size_t w = 0;
    for (char c : stretched)
        if (const int p = PositionOf(c); p >= 0) positions[w++] = p;
    return positions;
}

// Adds key and text positions round the table: "8" (66) under "E" (8) is 74, which wraps to 7,
// "B". A dropped character shifts the rest against their key positions when deciphered, which is
// why SaveData escapes first.
std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    const std::vector<int> k = ViTriPhanTuKhoa(banro, khoa);
    std::string result;
    for (std::size_t i = 0; i < banro.size(); ++i)
        if (const int j = PositionOf(banro[i]); j >= 0) result += banKyTu[(k[i] + j) % tableSize];
    return result;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    const std::vector<int> k = ViTriPhanTuKhoa(banma, khoa);
    std::string result;
    for (std::size_t i = 0; i < banma.size(); ++i) {
        const int j = PositionOf(banma[i]);
        if (j < 0) continue;
        int d = j - k[i];
        // Both positions lie in 0 to 66, so one addition is enough: "B" under "E" is 7 - 8 = -1,
        // which becomes 66, "8".
        if (d < 0) d += tableSize;
        result += banKyTu[d];
    }
    return result;
}

void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
    persistence::SettingsBackend& settings = persistence::Settings();
    settings.SetString(varName, data);
    if (MaHoa) {
        const std::string check = IsInTable(data) ? MaHoaVigenere(data, khoaBiMat)
                                                  : MaHoaVigenere(EscapeOutsideTable(data), khoaBiMat);
        settings.SetString(std::string(varName) + "mh", check);
    }
    settings.Save();
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
    const persistence::SettingsBackend& settings = persistence::Settings();
    std::string plain = settings.GetString(varName, "");
    if (!MaHoa) return plain;
    const std::string check = settings.GetString(std::string(varName) + "mh", "");
    if (plain.empty() || check.empty()) return "";
    const std::string deciphered = GiaiMaVigenere(check, khoaBiMat);
    // A value such as "a b" fails here, its copy deciphering to "a/20b", and passes below once
    // unescaped; a malformed escape gives nullopt, which equals no string.
    if (deciphered == plain) return plain;
    // Only a value with outside characters was written escaped; a table-only value that
    // matches some unescaping has been tampered with.
    if (!IsInTable(plain) && UnescapeOutsideTable(deciphered) == plain) return plain;
    return "";
}

void SaveLoadData::DeleteVar(std::string_view varName) {
    persistence::SettingsBackend& settings = persistence::Settings();
    settings.DeleteKey(varName);
    settings.DeleteKey(std::string(varName) + "mh");
    settings.Save();
}

bool SaveLoadData::KeepUnverifiedRecord() {
    persistence::SettingsBackend& settings = persistence::Settings();
    int checked = 0;
    for (const std::string& key : settings.Keys()) {
        if (key.size() <= 2 || !key.ends_with("mh")) continue;
        const std::string_view name = std::string_view(key).substr(0, key.size() - 2);
        // An empty value has an empty check copy and verifies nothing either way.
        if (settings.GetString(name, "").empty() || settings.GetString(key, "").empty()) continue;
        // Both copies are non-empty here, so an empty result means a failed check, and one match
        // shows that the key fits this record.
        if (!LoadData(name, true).empty()) return false;
        ++checked;
    }
    if (checked == 0) return false;
    settings.KeepCopyBeforeNextWrite("none of its " + std::to_string(checked) +
                                     " checked entries match this device's id, so the saved progress reads "
                                     "as a new game");
    return true;
}

bool SaveLoadData::IsInTable(std::string_view text) {
    for (char c : text)
        if (PositionOf(c) < 0) return false;
    return true;
}

// For example, "1/2 x" becomes "1/2F2/20x".
std::string SaveLoadData::EscapeOutsideTable(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c != escapeMark && PositionOf(c) >= 0) {
            escaped += c;
            continue;
        }
        // Where char is signed, a byte from 0x80 up would be negative and its shift would give an
        // index outside hexDigits.
        const auto byte = static_cast<unsigned char>(c);
        escaped += escapeMark;
        escaped += hexDigits[byte >> 4];
        escaped += hexDigits[byte & 0xF];
    }
    return escaped;
}

std::optional<std::string> SaveLoadData::UnescapeOutsideTable(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != escapeMark) {
            plain += text[i];
            continue;
        }
        // Two digits must follow the mark, so a text ending in "/2" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const std::size_t high = hexDigits.find(text[i + 1]);
        const std::size_t low = hexDigits.find(text[i + 2]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        plain += static_cast<char>((high << 4) | low);
        i += 2;
    }
    return plain;
}
