// The saved record: fresh-install defaults, the encodings, the version bump, the day change,
// room names, the choice of language, the reward clocks, and a record kept in a real store.
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <string>

#include "core/ModulesTestSupport.h"
#include "localization/AllLanguages.h"
#include "online/GetCountryPlayer.h"
#include "persistence/StoreSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Graphic.h"

namespace {

// A fresh directory for one test, removed with all it holds when the object goes. Declare it
// before any store opened inside it: locals are destroyed in reverse order, so the store closes
// first.
struct TempDataDir {
    TempDataDir() {
        // mkdtemp writes the chosen letters over the six X in place, which is why the pattern is a
        // modifiable string; the path is set only if the call succeeds.
        std::string pattern = (std::filesystem::temp_directory_path() / "kd-record-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TempDataDir() {
        // The overload with an error code reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// Lists the files directly in the folder whose name contains the given part. SQLite's "-wal" and
// "-shm" companions and the ".lock" files are passed over, so one database counts once however
// many files stand beside it.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& part) {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name.find(part) != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm") &&
            !name.ends_with(".lock"))
            found.push_back(item.path());
    }
    return found;
}

class SavedRecord : public ModulesTest {
protected:
    // The next program start: the state is gone, the store stays.
    void Restart() {
        ResetModulesToInitialValues();
        // Back to the built-in key, as in a new process; the load then takes the key from the
        // device's identifier. Changing device.id before a restart therefore acts as moving the
        // record to another device.
        SaveLoadData::khoaBiMat = std::string(SaveLoadData::khoaBanDau);
        Modules::LoadDataSave();
    }
};

TEST_F(SavedRecord, FreshInstallLoadsTheRecordDefaultsAndStartsANewDay) {
    Modules::LoadDataSave();

    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);  // the record's default wins over the start value 10
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::totalScore, 100);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::bonusFacebook, "No");
    EXPECT_EQ(Modules::volumeBackground, 1);
    EXPECT_EQ(Modules::volumeAction, 1);
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::countryEnemy, 1);
    EXPECT_EQ(Modules::curvedWorld, 1);
    EXPECT_EQ(Modules::largeText, 0);  // and so for every record written before the setting
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1);  // an English device keeps detection on
    EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[0]);
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::pointHeroTerrain, 0);
    EXPECT_EQ(Modules::bonusFirst, 0);

    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    // Day, month and year without leading zeros, so 5 March 2026 reads "5;3;2026". The load itself
    // wrote it, along with the renewed allowance and the layout number below.
    EXPECT_EQ(Saved("SaveOldDay"), "5;3;2026");
    EXPECT_EQ(Saved("SaveCheckInviteFB"), "5000");
    // The fallback of -1 cannot be mistaken for a stored number, so a 2 here means the entry was
    // really written.
    EXPECT_EQ(settings.GetInt("SaveVersionCode", -1), 2);
    EXPECT_EQ(SaveLoadData::khoaBiMat, "3f9a2");
}

// Any other date starts a new day, an earlier one too: that is how the game decides, and a
// player who winds the clock back only gets a fresh set of missions.
TEST_F(SavedRecord, ANewDayIsAnyOtherDateThanTheStoredOne) {
    struct Case {
        device::DateTime next;
        bool newDay;
    };
    // The time of day does not count: 23:59:59 is still the same day, while one second past
    // midnight is a new one. The last two cases keep the day number and change just the year or
    // just the month, so all three parts must be compared.
    const Case cases[] = {
        {{2026, 3, 5, 23, 59, 59}, false}, {{2026, 3, 6, 0, 0, 1}, true},   {{2026, 3, 4, 12, 0, 0}, true},
        {{2027, 3, 5, 14, 30, 0}, true},   {{2026, 4, 5, 14, 30, 0}, true},
    };
    for (const Case& c : cases) {
        // With the store empty, the first restart takes 5 March as the stored day. The allowance
        // of 300 is then saved on that day, and the second restart, on the case's date, either
        // keeps it or renews it to 5000.
        settings.Clear();
        device.now = {2026, 3, 5, 14, 30, 0};
        Restart();
        Modules::coinMaxInvite = 300;
        Modules::SaveCheckInviteFB();
        device.now = c.next;
        Restart();
        EXPECT_EQ(Modules::newMissions, c.newDay) << c.next.ToString();
        EXPECT_EQ(Modules::newChallenge, c.newDay);
        EXPECT_EQ(Modules::coinMaxInvite, c.newDay ? 5000 : 300);
    }
}

TEST_F(SavedRecord, EveryEntryReadsBackWhatItsSaveWrote) {
    Modules::LoadDataSave();
    // The values are picked to differ from the fresh-install defaults, and neighbouring ones such
    // as the upgrade levels differ from each other, so an entry that is not saved, or is read into
    // the wrong field, shows up after the restart.
    Modules::totalScore = 4567.5f;  // stored rounded, halves to even
    Modules::totalCoin = 123456;
    Modules::totalKey = 17;
    Modules::totalSkis = 9;
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 6;
    Modules::codeHeroUse = "004";
    Modules::codeSkisUse = "007";
    Modules::levelUpgradeRocket = 1;
    Modules::levelUpgradePower = 2;
    Modules::levelUpgradeMagnet = 3;
    Modules::levelUpgradeXPoint = 4;
    Modules::levelUpgradeCable = 5;
    Modules::levelUpgradeSkis = 10;
    Modules::listHeroUnlock = {"001", "003", "004"};
    Modules::listSkisUnlock = {"001", "002", "007"};
    Modules::bonusFacebook = "Yes";
    Modules::indexLanguage = 10;
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::skyEffect = 1;
    Modules::valueSensitivity = 85;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    Modules::largeText = 1;
    Modules::clickRate = 1;
    Modules::coinMaxInvite = 4100;
    Modules::indexTypeTerrain = 3;
    Modules::indexRunTerrain = 14;
    Modules::pointRunTerrain = -1.5f;
    Modules::pointHeroTerrain = 12.3456f;
    Modules::listCodeTerrain = "12;7;31";
    Modules::gameGuide = "NO";
    Modules::dataMissionsUse = "A;B;3;20;1;5";
    Modules::dataChallengeUse = "A;B;CAT;0;500,1000";
    Modules::dataMissionsOld = "A;B;1;10;0;300";
    Modules::dataChallengeOld = "A;B;DOG;1;2,3";
    Modules::namePlayOnline = "Runner_7";
    Modules::nameRoomOnline = "Room42";
    Modules::bonusFirst = 1;
    Modules::bonusWin = 2;
    Modules::totalWin = 13;
    // These are names of operations, not of entries: "SaveListHeroUnlock" writes the entry
    // "SaveHeroUnlock", and "SaveSettingValue" writes several. A new save operation has to be
    // added here, with a value above and a check below, to be covered.
    for (const char* save : {"SaveScore",
                             "SaveCoin",
                             "SaveKey",
                             "SaveSkis",
                             "SaveHeadStart",
                             "SaveScoreBooster",
                             "SaveBodyHero",
                             "SaveSkisHero",
                             "SaveLevelRocket",
                             "SaveLevelPower",
                             "SaveLevelMagnet",
                             "SaveLevelXPoint",
                             "SaveLevelCable",
                             "SaveLevelSkis",
                             "SaveListHeroUnlock",
                             "SaveListSkisUnlock",
                             "SaveBonusFacebook",
                             "SaveSettingValue",
                             "SaveRateGame",
                             "SaveCheckInviteFB",
                             "SaveIndexTypeTerrain",
                             "SaveIndexRunTerrain",
                             "SavePointRunTerrain",
                             "SavePointHeroTerrain",
                             "SaveCodeRunTerrain",
                             "SaveGameGuide",
                             "SaveDataMissions",
                             "SaveDataChallenge",
                             "SaveDataMissionsOld",
                             "SaveDataChallengeOld",
                             "SaveNetworkNamePlay",
                             "SaveNetworkNameRoom",
                             "SaveBonusWinFirst"}) {
        std::string out;
        // Stops at the first name that cannot be called and prints what came back, since the
        // checks below would otherwise fail for a reason hard to trace.
        ASSERT_TRUE(CallModulesOperation(save, out)) << out;
    }
    EXPECT_EQ(Saved("SaveScore"), "4568");
    // Positions are stored as whole thousandths: -1.5 becomes -1500, and 12.3456 becomes 12345.6,
    // rounded to 12346. The value read back is therefore 12.346, not the one set.
    EXPECT_EQ(Saved("SavePointRunTerrain"), "-1500");
    EXPECT_EQ(Saved("SavePointHeroTerrain"), "12346");
    EXPECT_EQ(Saved("SaveHeroUnlock"), "001;003;004");
    // The language is stored by its code and not by its index, so index 10 is written as "VN" and
    // has to be looked up again on load.
    EXPECT_EQ(Saved("SaveSetLanguage"), "VN");
    EXPECT_EQ(Saved("SaveSkyEffect"), "1");
    // One entry holds three numbers in a fixed order: bonusFirst, bonusWin and totalWin.
    EXPECT_EQ(Saved("SaveBonusWinFirst"), "1;2;13");

    Restart();

    EXPECT_EQ(Modules::totalScore, 4568);
    EXPECT_EQ(Modules::totalCoin, 123456);
    EXPECT_EQ(Modules::totalKey, 17);
    EXPECT_EQ(Modules::totalSkis, 9);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Modules::totalScoreBooster, 6);
    EXPECT_EQ(Modules::codeHeroUse, "004");
    EXPECT_EQ(Modules::codeSkisUse, "007");
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::levelUpgradePower, 2);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 3);
    EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
    EXPECT_EQ(Modules::levelUpgradeCable, 5);
    EXPECT_EQ(Modules::levelUpgradeSkis, 10);
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003", "004"}));
    EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002", "007"}));
    EXPECT_EQ(Modules::bonusFacebook, "Yes");
    EXPECT_EQ(Modules::indexLanguage, 10);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::skyEffect, 0);  // written for the dialog, never read back
    EXPECT_EQ(Modules::valueSensitivity, 85);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::largeText, 1);
    EXPECT_EQ(ui::TextScale(), Modules::kLargeTextScale);  // applied as it loads
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Modules::coinMaxInvite, 4100);  // same day: the allowance is not renewed
    EXPECT_EQ(Modules::indexTypeTerrain, 3);
    EXPECT_EQ(Modules::indexRunTerrain, 14);
    EXPECT_EQ(Modules::pointRunTerrain, -1.5f);
    EXPECT_EQ(Modules::pointHeroTerrain, 12.346f);
    EXPECT_EQ(Modules::listCodeTerrain, "12;7;31");
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::dataMissionsUse, "A;B;3;20;1;5");
    EXPECT_EQ(Modules::dataChallengeUse, "A;B;CAT;0;500,1000");
    EXPECT_EQ(Modules::dataMissionsOld, "A;B;1;10;0;300");
    EXPECT_EQ(Modules::dataChallengeOld, "A;B;DOG;1;2,3");
    EXPECT_EQ(Modules::namePlayOnline, "Runner_7");  // "_" kept its check copy verifiable
    EXPECT_EQ(Modules::nameRoomOnline, "Room42");
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 2);
    EXPECT_EQ(Modules::totalWin, 13);
    // The device's date has not moved since the first load stored it, so the restart is no new
    // day.
    EXPECT_FALSE(Modules::newMissions);
    // The text scale belongs to the ui code, and the load has changed it; it is put back by hand
    // so that later tests in this process lay out text at normal size.
    ui::SetTextScale(1);
}

// Counts used to pass through a float and lose their last digits above 2^24; the text is
// plain digits either way, so exact counts read the same with old and new records.
TEST_F(SavedRecord, CountsAboveTwoToTheTwentyFourAreStoredExactly) {
    Modules::LoadDataSave();
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold: passed through one it
    // would come back as 16777216. The keys are two lower than the coins, so a mix-up of the two
    // entries shows as well.
    for (int coins : {16777217, 123456789, INT_MAX}) {
        Modules::totalCoin = coins;
        Modules::totalKey = coins - 2;
        Modules::SaveCoin();
        Modules::SaveKey();
        EXPECT_EQ(Saved("SaveCoin"), std::to_string(coins));
        Restart();
        EXPECT_EQ(Modules::totalCoin, coins);
        EXPECT_EQ(Modules::totalKey, coins - 2);
    }
    // A record written by an older version holds the rounded digits and reads as they are.
    SaveLoadData::SaveData("SaveCoin", "16777216", true);
    Restart();
    EXPECT_EQ(Modules::totalCoin, 16777216);
}

// A tampered entry reads as its default: that is the tamper check, kept as it is.
TEST_F(SavedRecord, TamperedEntriesFallBackToTheirDefaults) {
    Modules::LoadDataSave();
    Modules::totalCoin = 900;
    Modules::totalKey = 12;
    Modules::listHeroUnlock = {"001", "005"};
    Modules::SaveCoin();
    Modules::SaveKey();
    Modules::SaveListHeroUnlock();
    // SetString changes the plain copy alone. The check copy still enciphers the 900 saved above,
    // so the two disagree on load and the entry counts as absent; the same goes for the keys and
    // the list.
    settings.SetString("SaveCoin", "999999");
    settings.SetString("SaveKey", "99");
    settings.SetString("SaveHeroUnlock", "001;002;003;004;005;006");
    Restart();
    EXPECT_EQ(Modules::totalCoin, 0);
    // The default of the record, 0, and neither the saved 12 nor the 10 that the field starts
    // with.
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
}

TEST_F(SavedRecord, ANewRecordLayoutDropsTheResumePointButKeepsTheHeroHeight) {
    Modules::LoadDataSave();
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 9;
    Modules::pointRunTerrain = 40;
    Modules::pointHeroTerrain = 3.25f;
    Modules::listCodeTerrain = "4;4;8";
    // All five are called through plain function pointers, so the list takes operations of one
    // signature without arguments. Each writes its own entry; the height is saved with the rest so
    // that its survival below means something.
    for (auto save :
         {Modules::SaveIndexTypeTerrain, Modules::SaveIndexRunTerrain, Modules::SavePointRunTerrain,
          Modules::SavePointHeroTerrain, Modules::SaveCodeRunTerrain})
        save();

    Restart();  // same layout
    EXPECT_EQ(Modules::indexRunTerrain, 9);
    EXPECT_EQ(Modules::listCodeTerrain, "4;4;8");

    // Any record with the current layout holds 2 here, so a 1 makes the next load treat this one
    // as coming from another layout.
    settings.SetInt("SaveVersionCode", 1);
    Restart();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    // 3.25 is stored as 3250 thousandths and comes back exactly, so it can be compared without a
    // tolerance.
    EXPECT_EQ(Modules::pointHeroTerrain, 3.25f);
    // The number is brought up to date by the same load, so the resume point is dropped once and
    // not at every start.
    EXPECT_EQ(settings.GetInt("SaveVersionCode", 0), 2);
    // The check copy is gone too: the entry was deleted rather than overwritten with a zero.
    EXPECT_FALSE(settings.HasKey("SaveIndexRunTerrainmh"));
}

TEST_F(SavedRecord, RoomNamesLoseTheirSpacesAndEmptyOnesAreMadeUp) {
    struct Case {
        const char* stored;  // nullptr: never saved
        const char* loaded;  // nullptr: "Play" and a number
    };
    const Case cases[] = {
        {"my name", "myname"}, {" ", nullptr}, {"", nullptr}, {nullptr, nullptr}, {"Ana_Ü", "Ana_Ü"}};
    for (const Case& c : cases) {
        settings.Clear();
        // The key must be set before the name is saved and must equal the one the load takes from
        // the device. Under another key the check would fail, and the case would test a missing
        // name instead of the stored one.
        SaveLoadData::khoaBiMat = "3f9a2";
        if (c.stored) SaveLoadData::SaveData("NetworkNamePlay", c.stored, true);
        Modules::LoadDataSave();
        const std::string& name = Modules::namePlayOnline;
        if (c.loaded) {
            EXPECT_EQ(name, c.loaded);
        } else {
            // rfind with position 0 matches at the very start or not at all, so this asks whether
            // the name begins with "Play".
            ASSERT_EQ(name.rfind("Play", 0), 0u) << name;
            const std::string digits = name.substr(4);
            EXPECT_FALSE(digits.empty());
            // The number is written without padding: a lone "0" is allowed, "07" is not, and the
            // bound below keeps it to three digits.
            EXPECT_TRUE(digits.size() == 1 || digits[0] != '0') << name;
            EXPECT_LT(std::stoi(digits), 1000);
        }
        // No case stores a room name, so it is made up every time, with its own prefix.
        EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);
        EXPECT_FALSE(settings.HasKey("NetworkNameRoom"));  // made-up names are not saved
    }
}

TEST_F(SavedRecord, DeviceLanguageIsTakenOnceWhenItIsOneOfOurs) {
    settings.Clear();
    // A player who switched the music off before detection ever ran.
    SaveLoadData::khoaBiMat = "3f9a2";
    SaveLoadData::SaveData("SaveSetVolumeBG", "0", true);
    device.language = "Russian";
    Restart();
    EXPECT_EQ(Modules::indexLanguage, 1);
    // A language that was found switches detection off, and that is saved with it. This is why the
    // change to Japanese below has no effect.
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(Saved("SaveCheckLanguage"), "0");
    EXPECT_EQ(Saved("SaveSetLanguage"), "RU");
    EXPECT_EQ(Saved("SaveSetVolumeBG"), "0");  // detection stores the language only
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[1]);

    device.language = "Japanese";  // not asked again
    Restart();
    EXPECT_EQ(Modules::indexLanguage, 1);
}

TEST_F(SavedRecord, StoredLanguageServesWhenDetectionIsOffOrFindsNothing) {
    struct Case {
        const char* device;
        const char* autoCheck;
        const char* stored;  // nullptr: never saved
        int index;
    };
    // Detection goes first when it is on. With "English" and "DE" the device gives a code the game
    // has no language for, so the stored "DE" decides and gives 3. With "Russian", "0" and "VN"
    // the device is not consulted at all and the result is 10.
    const Case cases[] = {
        {"English", "1", nullptr, 0},  // "US" is not one of ours: the saved default "EN"
        {"English", "1", "DE", 3},    {"Klingon", "1", "KR", 8},
        {"Russian", "0", "VN", 10},   {"Russian", "0", "XX", 0},  // an unknown code is English
        {"German", "0", nullptr, 0},
    };
    for (const Case& c : cases) {
        settings.Clear();
        SaveLoadData::khoaBiMat = "3f9a2";
        SaveLoadData::SaveData("SaveCheckLanguage", c.autoCheck, true);
        if (c.stored) SaveLoadData::SaveData("SaveSetLanguage", c.stored, true);
        device.language = c.device;
        Restart();
        EXPECT_EQ(Modules::indexLanguage, c.index) << c.device << " " << (c.stored ? c.stored : "-");
        // Detection that found nothing stays on, so the device is asked again at the next start;
        // one that was off stays off.
        EXPECT_EQ(Modules::autoCheckLang, Modules::IntParseFast(c.autoCheck));
    }
}

TEST_F(SavedRecord, RewardClocksReadBackTheStoredMomentAndFillGapsWithNow) {
    device.now = {2026, 3, 5, 14, 30, 15};
    // Each part of the moment becomes an integer entry of its own, named by the prefix and the
    // part, as in "GetSkisYear". Parts can thus go missing singly, which the end of this test
    // relies on.
    Modules::SaveNewDateTime("GetSkis");
    EXPECT_EQ(settings.GetInt("GetSkisYear", 0), 2026);
    EXPECT_EQ(settings.GetInt("GetSkisSecond", 0), 15);
    EXPECT_GE(settings.saveCount(), 1);

    device.now = {2026, 3, 7, 9, 0, 0};
    // The last number is the day of the week counted from Sunday as 0: 5 March 2026 is a Thursday,
    // 4. "GetKey" was never stored, so every part of it comes from the present moment.
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (device::DateTime{2026, 3, 5, 14, 30, 15, 4}));
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (device::DateTime{2026, 3, 7, 9, 0, 0, 6}));

    settings.DeleteKey("GetSkisHour");
    settings.SetInt("GetSkisMonth", 13);  // edited by hand: rolls over like a calendar
    // Month 13 of 2026 becomes January 2027, the missing hour is filled with the present 9, and
    // day, minute and second are still the stored 5, 30 and 15. The day of the week is worked out
    // from the result, a Tuesday.
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (device::DateTime{2027, 1, 5, 9, 30, 15, 2}));
}

TEST_F(SavedRecord, LanguageNamesOfTheDeviceMapToCountryCodesAsTabled) {
    // The names are matched exactly, case included: "Russian" is known and "russian" is not. An
    // unknown or empty name gives the text "Null" and not an empty string. Both spellings of
    // Serbo-Croatian are listed and share a code.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "US"},
        {"Russian", "RU"},
        {"Bulgarian", "BJ"},
        {"Czech", "HK"},
        {"Greek", "JR"},
        {"Faroese", "FU"},
        {"Basque", "US"},
        {"Serbo-Croatian", "SP"},
        {"SerboCroatian", "SP"},
        {"Simplified Chinese", "CN"},
        {"ChineseTraditional", "CN"},
        {"Catalan", "ES"},
        {"Vietnamese", "VN"},
        {"Unknown", "Null"},
        {"", "Null"},
        {"russian", "Null"},
    };
    for (const auto& [language, code] : cases)
        EXPECT_EQ(GetCountryPlayer::ToCountryCode(language), code) << language;
}

// Signed values come back as they were written, the ends of the int range included.
TEST_F(SavedRecord, NegativeAndExtremeNumbersReadBackAsSaved) {
    // INT_MIN is the hard one: its digits without the sign, 2147483648, do not fit in an int, so a
    // reader that builds the positive number first and then negates it would overflow.
    for (const int value : {-1, -5, INT_MIN, INT_MAX, 0}) {
        settings.Clear();
        Modules::LoadDataSave();
        Modules::totalCoin = value;
        Modules::levelUpgradeRocket = value;
        // Goes through unchanged although the setting would hardly take such a value in play:
        // neither the save nor the load limits it.
        Modules::valueSensitivity = value;
        Modules::bonusWin = value;
        Modules::SaveCoin();
        Modules::SaveLevelRocket();
        Modules::SaveSettingValue();
        Modules::SaveBonusWinFirst();
        Restart();
        EXPECT_EQ(Modules::totalCoin, value);
        EXPECT_EQ(Modules::levelUpgradeRocket, value);
        EXPECT_EQ(Modules::valueSensitivity, value);
        EXPECT_EQ(Modules::bonusWin, value);
    }
}

// A record none of whose check copies verify under this device's key reads as a new game, and
// the first save would put that over it: a copy of the file is kept first. A record with any
// entry that verifies, or a new one, is saved over as usual.
TEST_F(SavedRecord, ARecordThatReadsAsNobodysIsCopiedBeforeTheFirstSaveOverIt) {
    struct Case {
        const char* name;
        // Used twice in the second start: as the cipher key for the check and as the device's
        // identifier for the load. Five characters are exactly what the key takes, so the two
        // agree.
        const char* keyNow;
        bool tamperAllButOne;
        bool kept;
    };
    const Case cases[] = {
        {"another id", "bbbbb", false, true},
        {"the same id", "aaaaa", false, false},
        {"one entry still verifies", "aaaaa", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        const auto file = dir.path / "settings.db";
        {
            auto opened = store::SettingsStore::Open(file);
            persistence::StoreSettings backend(*opened);
            // Only a pointer to a local object is handed over, so the fixture's settings must be
            // put back before the block ends; otherwise later calls would use a backend that no
            // longer exists.
            persistence::SetSettings(&backend);
            SaveLoadData::khoaBiMat = "aaaaa";
            Modules::totalCoin = 12345;
            Modules::SaveCoin();
            Modules::totalKey = 12;
            Modules::SaveKey();
            if (c.tamperAllButOne) {
                // Changes the plain copy behind the check copy's back. The coins then fail their
                // check while the keys still pass, and that one entry is enough to make the record
                // this device's own.
                backend.SetString("SaveCoin", "99999");
                backend.Save();
            }
            persistence::SetSettings(&settings);
        }
        {
            auto opened = store::SettingsStore::Open(file);
            persistence::StoreSettings backend(*opened);
            persistence::SetSettings(&backend);
            SaveLoadData::khoaBiMat = c.keyNow;
            // The path of the kept copy is reported on the error stream, so the output is captured
            // from here until the save is done.
            testing::internal::CaptureStderr();
            // Has to run before the load and the save below. Those write entries under the present
            // key, and once one of them verifies the record no longer reads as nobody's.
            EXPECT_EQ(SaveLoadData::KeepUnverifiedRecord(), c.kept);
            ResetModulesToInitialValues();
            device.id = c.keyNow;
            Modules::LoadDataSave();
            Modules::SaveCoin();
            const std::string log = testing::internal::GetCapturedStderr();
            // Put back before the ASSERT and the continue below, since both can leave this block
            // and destroy the backend.
            persistence::SetSettings(&settings);
            const auto copies = FilesIn(dir.path, ".unverified-");
            // The record lies in the same directory but lacks this part in its name, so the count
            // covers copies alone.
            ASSERT_EQ(copies.size(), c.kept ? 1u : 0u) << log;
            if (!c.kept) continue;
            EXPECT_NE(log.find(copies[0].string()), std::string::npos) << log;
            EXPECT_EQ(Modules::totalCoin, 0);  // the rule stays: it reads as a new game

            // The kept copy, read with the old id, is the whole progress.
            auto copy = store::SettingsStore::Open(copies[0]);
            // SaveCoin above has already put 0 over the coins in the original file, so the 12345
            // can come from nowhere but the copy.
            persistence::StoreSettings copyBackend(*copy);
            persistence::SetSettings(&copyBackend);
            ResetModulesToInitialValues();
            device.id = "aaaaa";
            Modules::LoadDataSave();
            EXPECT_EQ(Modules::totalCoin, 12345);
            EXPECT_EQ(Modules::totalKey, 12);
            persistence::SetSettings(&settings);
        }
    }
}

// The record on the real store: written through SQLite, read back after the store is closed.
TEST_F(SavedRecord, RecordSurvivesClosingAndReopeningTheSettingsStore) {
    // The process number in the name keeps test programs that run at the same time apart. A
    // directory left by an earlier run with the same number is cleared first, so the test starts
    // with an empty store.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kd-record-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        auto file = store::SettingsStore::Open(dir / "settings.db");
        persistence::StoreSettings backend(*file);
        persistence::SetSettings(&backend);
        Modules::LoadDataSave();
        Modules::totalCoin = 4242;
        // The name contains a space, which the cipher table lacks. It has to verify through its
        // escaped check copy, and the load then takes the space out, giving "myroom"; a failed
        // check would give a made-up name instead.
        Modules::namePlayOnline = "my room";
        Modules::SaveCoin();
        Modules::SaveNetworkNamePlay();
        Modules::SaveNewDateTime("GetKey");
        persistence::SetSettings(&settings);
    }
    {
        auto file = store::SettingsStore::Open(dir / "settings.db");
        persistence::StoreSettings backend(*file);
        persistence::SetSettings(&backend);
        // The first block left its values in memory; without this reset the checks below would
        // pass even if nothing had reached the file.
        ResetModulesToInitialValues();
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::totalCoin, 4242);
        EXPECT_EQ(Modules::namePlayOnline, "myroom");
        EXPECT_FALSE(Modules::newMissions);
        // Read from the store directly, past the backend: the clock's entry is in the file itself,
        // with the 5 of 5 March.
        EXPECT_EQ(file->GetInt("GetKeyDay", 0), 5);
        persistence::SetSettings(&settings);
    }
    // Both stores are closed by now, as each lived in its own block, so the directory goes with no
    // file in it still open.
    std::filesystem::remove_all(dir);
}

}  // namespace
