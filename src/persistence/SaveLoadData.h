// SaveLoadData: verified access to the settings store. Every value is stored twice, in plain
// text under its key and enciphered under the key followed by "mh"; a value whose copies
// disagree, or of which either is missing, reads as absent, so the caller's default applies.
// The cipher is Vigenère over the game's own 67-character table, keyed by the device, so a
// record edited by hand or copied from another device reads as absent.
//
// Values with characters outside the table (a space, "_", an accent) cannot be enciphered as
// they are: their check copy enciphers an escaped form made of table characters only, in
// which every such byte, and "/", is written as "/" and two hex digits. Values made of table
// characters keep the plain encipherment, so records written before read exactly as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveLoadData {
public:
    SaveLoadData() = delete;

    // The cipher's alphabet: the position of a character is its value.
    static constexpr std::string_view banKyTu =
        "VuH,jqSBEK./TrChZkPOyni27wX5FsbQp0YM9v3xgm;Ueaz4NLoAc6fdWRDJ-IGt1l8";
    static_assert(banKyTu.size() == 67);
    // The key until the record's load derives one from the device.
    static constexpr std::string_view khoaBanDau = "EvVFH7";
    static inline std::string khoaBiMat{khoaBanDau};

    // The first five characters of the device's identifier become the key; a shorter
    // identifier gives all it has, and an empty one leaves the key as it is.
    static void SetKhoaFromDevice(std::string_view deviceUniqueIdentifier);

    // The table position of every character of the key stretched to the text's length; a key
    // character outside the table stores nothing, leaving zeros at the end.
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
    // Characters outside the table are dropped; the key still advances over them.
    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);

    // Stores the value (with its check copy when MaHoa) and writes the store out.
    static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
    // The value, or "" when it is missing or, with MaHoa, fails its check.
    static std::string LoadData(std::string_view varName, bool MaHoa);
    // Removes the value and its check copy and writes the store out.
    static void DeleteVar(std::string_view varName);

    // A record of which no checked entry verifies under the current key (a new or damaged device
    // id, a record from another device) reads as defaults, and the first save would put those
    // over it for good: the store is asked to keep a copy of it before that write. True when it
    // was asked. A record with any verifying entry, or none with a check copy, is left alone.
    static bool KeepUnverifiedRecord();

    static bool IsInTable(std::string_view text);
    // The escaped form of the check copy, and back; nothing for text that is not a valid
    // escaped form.
    static std::string EscapeOutsideTable(std::string_view text);
    static std::optional<std::string> UnescapeOutsideTable(std::string_view text);
};
