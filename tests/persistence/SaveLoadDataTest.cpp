// The cipher store: the table and the Vigenère arithmetic, the check on load, the key taken
// from the device, and values with characters outside the table.
#include <algorithm>
#include <string>

#include "core/ModulesTestSupport.h"

namespace {

using CipherStore = ModulesTest;

TEST_F(CipherStore, TableHoldsDigitsBothCasesAndFivePunctuationMarksOnce) {
    std::string expected = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    std::string table(SaveLoadData::banKyTu);
    std::sort(expected.begin(), expected.end());
    std::sort(table.begin(), table.end());
    EXPECT_EQ(table, expected);
    EXPECT_EQ(SaveLoadData::khoaBanDau.size(), 6u);
    EXPECT_TRUE(SaveLoadData::IsInTable(SaveLoadData::khoaBanDau));
}

TEST_F(CipherStore, KeyIsStretchedToTheTextAndSkipsCharactersOutsideTheTable) {
    const auto pos = [](char c) { return static_cast<int>(SaveLoadData::banKyTu.find(c)); };
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcde", "xy"),
              (std::vector<int>{pos('x'), pos('y'), pos('x'), pos('y'), pos('x')}));
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("ab", "xyz"), (std::vector<int>{pos('x'), pos('y')}));
    // "_" is not in the table: the later positions move forward and the last one stays 0.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcd", "a_b"),
              (std::vector<int>{pos('a'), pos('b'), pos('a'), 0}));
    EXPECT_TRUE(SaveLoadData::ViTriPhanTuKhoa("", "key").empty());
}

TEST_F(CipherStore, DecipheringGivesTableTextBackAndOutsideCharactersAreDroppedWhileTheKeyAdvances) {
    for (const char* key : {"EvVFH7", "3f9a2", "k", "a_b"}) {
        for (const char* text :
             {"0", "16777217", "-1500", "001;002;004", "A;B;CAT;0;500,1000", "5;3;2026", "x/y.z,"}) {
            const std::string cipher = SaveLoadData::MaHoaVigenere(text, key);
            EXPECT_EQ(cipher.size(), std::string_view(text).size());
            EXPECT_EQ(SaveLoadData::GiaiMaVigenere(cipher, key), text) << text << " under " << key;
        }
    }
    const std::string withSpace = SaveLoadData::MaHoaVigenere("a b", "EvVFH7");
    const std::string withLetter = SaveLoadData::MaHoaVigenere("axb", "EvVFH7");
    ASSERT_EQ(withSpace.size(), 2u);
    EXPECT_EQ(withSpace[0], withLetter[0]);
    EXPECT_EQ(withSpace[1], withLetter[2]);  // "b" still used the third key position
}

TEST_F(CipherStore, CheckOnLoadTreatsEveryDisagreementAsAbsent) {
    SaveLoadData::SaveData("SaveCoin", "2500", true);
    EXPECT_EQ(settings.StringEntry("SaveCoin"), "2500");
    EXPECT_EQ(settings.StringEntry("SaveCoinmh"),
              SaveLoadData::MaHoaVigenere("2500", SaveLoadData::khoaBiMat));
    EXPECT_EQ(settings.saveCount(), 1);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "2500");

    settings.SetString("SaveCoin", "9999");  // edited by hand
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), "9999");

    SaveLoadData::SaveData("SaveKey", "-15", true);  // "-" is in the table
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "-15");

    SaveLoadData::SaveData("SaveDataMissions", "", true);
    EXPECT_EQ(settings.StringEntry("SaveDataMissionsmh"), "");
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "");

    settings.SetString("SaveSkis", "7");  // plain copy without a check copy
    EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("NeverStored", true), "");

    SaveLoadData::khoaBiMat = "b81c0";  // another device
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "");

    SaveLoadData::DeleteVar("SaveKey");
    EXPECT_FALSE(settings.HasKey("SaveKey"));
    EXPECT_FALSE(settings.HasKey("SaveKeymh"));
}

// The key is the first five characters of the identifier; a short one ("Null" where the
// platform has none) gives what it has, an empty one keeps the key as it is.
TEST_F(CipherStore, DeviceKeyTakesUpToFiveCharactersOfTheIdentifier) {
    const std::pair<const char*, const char*> cases[] = {
        {"3f9a27c0d15e", "3f9a2"}, {"3f9a2", "3f9a2"}, {"Null", "Null"}, {"x", "x"}, {"", "EvVFH7"},
    };
    for (const auto& [id, key] : cases) {
        SaveLoadData::khoaBiMat = std::string(SaveLoadData::khoaBanDau);
        SaveLoadData::SetKhoaFromDevice(id);
        EXPECT_EQ(SaveLoadData::khoaBiMat, key) << '"' << id << '"';
        SaveLoadData::SaveData("SaveCoin", "31337", true);
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "31337");
    }
}

// Outside characters used to shorten the check copy, so such a value never verified and was
// lost at every start. Their check copy now enciphers an escaped form; table-only values keep
// the old encipherment, and a check copy written the old way still reads as absent.
TEST_F(CipherStore, ValuesWithCharactersOutsideTheTableVerify) {
    for (const char* value : {"my name", "Play_12", "Café Ünïcode", "a/b c", "100%", "/"}) {
        SaveLoadData::SaveData("NetworkNamePlay", value, true);
        EXPECT_EQ(settings.StringEntry("NetworkNamePlay"), value);
        const std::string check = settings.StringEntry("NetworkNamePlaymh").value_or("");
        EXPECT_TRUE(SaveLoadData::IsInTable(check)) << check;
        EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), value);
    }

    settings.SetString("NetworkNamePlay", "my name");
    settings.SetString("NetworkNamePlaymh", SaveLoadData::MaHoaVigenere("my name", SaveLoadData::khoaBiMat));
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");

    // A table-only plain copy is compared as it is: "x/41" edited to "xA" does not sneak
    // through the unescaping.
    SaveLoadData::SaveData("SaveBodyHero", "x/41", true);
    settings.SetString("SaveBodyHero", "xA");
    EXPECT_EQ(SaveLoadData::LoadData("SaveBodyHero", true), "");

    EXPECT_EQ(SaveLoadData::EscapeOutsideTable("a b/"), "a/20b/2F");
    EXPECT_EQ(SaveLoadData::UnescapeOutsideTable("a/20b/2F"), "a b/");
    for (const char* broken : {"/", "/2", "/G0", "ab/2"})
        EXPECT_EQ(SaveLoadData::UnescapeOutsideTable(broken), std::nullopt) << broken;
}

}  // namespace
