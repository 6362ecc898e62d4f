// The saved record: Modules::LoadDataSave, one Save method per entry, and the date-and-time
// entries of the free-reward clocks.
//
//   encodings   int text: decimal digits, "-" when negative, read back with IntParseFast
//               counts: the same, exact; a count rounded through a float, as a record made
//                       by another build may hold, is plain digits too and reads the same way
//               positions: thousandths as int text; lists: joined by ";"
//   keys        as listed at each Save method; the two plain ints "SaveVersionCode" and
//               "SaveTotalUseGame" and the clock entries bypass the check copies
//
// Each save writes the store out at once; nothing is saved in bulk.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/ListText.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "online/GetCountryPlayer.h"
#include "persistence/DeviceInfo.h"
#include "persistence/SaveLoadData.h"
#include "persistence/SettingsBackend.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Graphic.h"

namespace {

void Store(std::string_view key, std::string_view text) {
    SaveLoadData::SaveData(key, text, true);
}
void StoreInt(std::string_view key, int value) {
    Store(key, std::to_string(value));
}
// Positions keep three decimals; the double product keeps -1.5 at exactly -1500.
void StorePoint(std::string_view key, float position) {
    StoreInt(key, engine::RoundToInt(static_cast<double>(position) * 1000.0));
}

// The stored text, or the default when it is missing or fails its check.
std::string LoadText(std::string_view key, std::string_view fallback) {
    std::string text = SaveLoadData::LoadData(key, true);
    return text.empty() ? std::string(fallback) : text;
}
int LoadInt(std::string_view key, std::string_view fallback) {
    return Modules::IntParseFast(LoadText(key, fallback));
}

float LoadPoint(std::string_view key) {
    std::string text = LoadText(key, "0");
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    const std::int64_t thousandths = Modules::IntParseFast(text);
    return static_cast<float>(negative ? -thousandths : thousandths) / 1000.0f;
}

// Less motion, the sound cues and the keys came after the first records: a record without them
// reads as the defaults (motion as the desktop asks, no cues, arrows and WASD).
void LoadAccessSettings() {
    Modules::reducedMotion = std::clamp(LoadInt("SaveReducedMotion", "-1"), -1, 1);
    Modules::showSoundCues = LoadInt("SaveSoundCues", "0") == 1 ? 1 : 0;
    const std::optional<input::KeyBindings> keys =
        input::KeyBindings::FromText(LoadText("SaveKeyBindings", ""));
    input::CurrentKeys() = keys ? *keys : input::KeyBindings::Defaults();
}
void StoreAccessSettings() {
    StoreInt("SaveReducedMotion", Modules::reducedMotion);
    StoreInt("SaveSoundCues", Modules::showSoundCues);
    Store("SaveKeyBindings", input::CurrentKeys().ToText());
}

// An index outside the language list reads as English everywhere, so it is stored as such.
std::string_view LanguageCode(int index) {
    const bool known = index >= 0 && index < static_cast<int>(AllLanguages::listLangShort.size());
    return AllLanguages::listLangShort[known ? index : 0];
}

bool IsSupported(int index) {
    return index >= 0 && index < static_cast<int>(AllLanguages::listSupport.size()) &&
           AllLanguages::listSupport[index];
}

// The device language wins while auto-detection is on and the language is one of ours;
// detection then stops. Otherwise the stored language, English when there is none.
void ChooseLanguage() {
    Modules::autoCheckLang = LoadInt("SaveCheckLanguage", "1");
    bool detected = false;
    if (Modules::autoCheckLang == 1) {
        const std::string code = GetCountryPlayer::ToCountryCode(persistence::Device().SystemLanguageName());
        const int index = AllLanguages::IndexOfShort(code);
        if (IsSupported(index)) {
            Modules::indexLanguage = index;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            // Only the language: the other settings are still to be loaded, and writing them
            // now would put their start values over what the player chose.
            Store("SaveSetLanguage", LanguageCode(index));
            detected = true;
        }
    }
    if (!detected) {
        const int index = std::max(0, AllLanguages::IndexOfShort(LoadText("SaveSetLanguage", "EN")));
        if (IsSupported(index)) Modules::indexLanguage = index;
    }
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

// A new day is any date other than the one stored, backwards included.
void CheckNewDay() {
    const std::vector<std::string> parts = ListText::Split(LoadText("SaveOldDay", "1;1;2000"));
    const auto part = [&](std::size_t i) { return i < parts.size() ? Modules::IntParseFast(parts[i]) : 0; };
    const device::DateTime today = persistence::Device().LocalNow();
    if (part(2) != today.year || part(0) != today.day || part(1) != today.month) {
        Modules::newMissions = true;
        Modules::newChallenge = true;
        Store("SaveOldDay", std::to_string(today.day) + ";" + std::to_string(today.month) + ";" +
                                std::to_string(today.year));
        Modules::coinMaxInvite = 5000;
        Modules::SaveCheckInviteFB();
    } else {
        Modules::newMissions = false;
        Modules::newChallenge = false;
    }
}

// A stored room name without its spaces, or the prefix and a number from 0 to 999 when that
// leaves nothing. The made-up name is not saved here.
std::string LoadRoomName(std::string_view key, std::string_view prefix) {
    std::string name = SaveLoadData::LoadData(key, true);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) name = std::string(prefix) + std::to_string(engine::Random::Range(0, 1000));
    return name;
}

}  // namespace

void Modules::LoadDataSave() {
    SaveLoadData::SetKhoaFromDevice(persistence::Device().DeviceUniqueIdentifier());

    const std::string score = SaveLoadData::LoadData("SaveScore", true);
    if (!score.empty()) totalScore = static_cast<float>(IntParseFast(score));
    totalCoin = LoadInt("SaveCoin", "0");
    totalKey = LoadInt("SaveKey", "0");
    totalSkis = LoadInt("SaveSkis", "5");
    totalHeadStart = LoadInt("SaveHeadStart", "3");
    totalScoreBooster = LoadInt("SaveScoreBooster", "0");
    codeHeroUse = LoadText("SaveBodyHero", "001");
    codeSkisUse = LoadText("SaveSkisHero", "001");
    levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    levelUpgradePower = LoadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");
    listHeroUnlock = ListText::Split(LoadText("SaveHeroUnlock", "001"));
    listSkisUnlock = ListText::Split(LoadText("SaveSkisUnlock", "001"));
    bonusFacebook = LoadText("SaveBonusFacebook", "No");

    ChooseLanguage();
    if (fbName == "Null") fbName = AllLanguages::topNoName[indexLanguage];

    volumeBackground = LoadInt("SaveSetVolumeBG", "1");
    volumeAction = LoadInt("SaveSetVolumeAT", "1");
    reducedEffect = LoadInt("SaveReducedEffect", "0");
    valueSensitivity = LoadInt("SaveSensitivity", "60");
    countryEnemy = LoadInt("SaveCountryEnemy", "1");
    curvedWorld = LoadInt("SaveCurvedWorld", "1");
    LoadAccessSettings();
    // Absent from records written before the setting existed: their text stays as it was.
    largeText = LoadInt("SaveLargeText", "0");
    ApplyLargeText();
    clickRate = LoadInt("SaveRateGame", "0");
    coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");

    // A new layout of the record starts the world from its first scene; the hero's height
    // stays, it does not depend on the layout.
    persistence::SettingsBackend& settings = persistence::Settings();
    if (settings.GetInt("SaveVersionCode", 0) != versionCode) {
        settings.SetInt("SaveVersionCode", versionCode);
        SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
        SaveLoadData::DeleteVar("SaveIndexRunTerrain");
        SaveLoadData::DeleteVar("SavePointRunTerrain");
        SaveLoadData::DeleteVar("SaveCodeRunTerrain");
    }

    indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    pointRunTerrain = LoadPoint("SavePointRunTerrain");
    pointHeroTerrain = LoadPoint("SavePointHeroTerrain");
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

    gameGuide = LoadText("SaveGameGuide", "YES");

    CheckNewDay();

    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

    namePlayOnline = LoadRoomName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadRoomName("NetworkNameRoom", "Room");

    const std::vector<std::string> wins = ListText::Split(LoadText("SaveBonusWinFirst", "0;0;0"));
    const auto win = [&](std::size_t i) { return i < wins.size() ? IntParseFast(wins[i]) : 0; };
    bonusFirst = win(0);
    bonusWin = win(1);
    totalWin = win(2);
}

void Modules::SaveScore() {
    StoreInt("SaveScore", engine::RoundToInt(totalScore));
}
void Modules::SaveCoin() {
    StoreInt("SaveCoin", totalCoin);
}
void Modules::SaveKey() {
    StoreInt("SaveKey", totalKey);
}
void Modules::SaveSkis() {
    StoreInt("SaveSkis", totalSkis);
}
void Modules::SaveHeadStart() {
    StoreInt("SaveHeadStart", totalHeadStart);
}
void Modules::SaveScoreBooster() {
    StoreInt("SaveScoreBooster", totalScoreBooster);
}
void Modules::SaveBodyHero() {
    Store("SaveBodyHero", codeHeroUse);
}
void Modules::SaveSkisHero() {
    Store("SaveSkisHero", codeSkisUse);
}
void Modules::SaveLevelRocket() {
    StoreInt("SaveLevelRocket", levelUpgradeRocket);
}
void Modules::SaveLevelPower() {
    StoreInt("SaveLevelPower", levelUpgradePower);
}
void Modules::SaveLevelMagnet() {
    StoreInt("SaveLevelMagnet", levelUpgradeMagnet);
}
void Modules::SaveLevelXPoint() {
    StoreInt("SaveLevelXPoint", levelUpgradeXPoint);
}
void Modules::SaveLevelCable() {
    StoreInt("SaveLevelCable", levelUpgradeCable);
}
void Modules::SaveLevelSkis() {
    StoreInt("SaveLevelSkis", levelUpgradeSkis);
}
void Modules::SaveListHeroUnlock() {
    Store("SaveHeroUnlock", ListText::Join(listHeroUnlock));
}
void Modules::SaveListSkisUnlock() {
    Store("SaveSkisUnlock", ListText::Join(listSkisUnlock));
}
void Modules::SaveBonusFacebook() {
    Store("SaveBonusFacebook", bonusFacebook);
}
void Modules::SaveCheckLanguage() {
    StoreInt("SaveCheckLanguage", autoCheckLang);
}

void Modules::ApplyLargeText() {
    ui::SetTextScale(largeText == 1 ? kLargeTextScale : 1.0f);
}

void Modules::SaveSettingValue() {
    Store("SaveSetLanguage", LanguageCode(indexLanguage));
    StoreInt("SaveSetVolumeBG", volumeBackground);
    StoreInt("SaveSetVolumeAT", volumeAction);
    StoreInt("SaveReducedEffect", reducedEffect);
    StoreInt("SaveSkyEffect", skyEffect);  // written for the settings dialog; no load reads it
    StoreInt("SaveSensitivity", valueSensitivity);
    StoreInt("SaveCountryEnemy", countryEnemy);
    StoreInt("SaveCurvedWorld", curvedWorld);
    StoreAccessSettings();
    StoreInt("SaveLargeText", largeText);
}

void Modules::SaveRateGame() {
    StoreInt("SaveRateGame", clickRate);
}
void Modules::SaveCheckInviteFB() {
    StoreInt("SaveCheckInviteFB", coinMaxInvite);
}
void Modules::SaveIndexTypeTerrain() {
    StoreInt("SaveIndexTypeTerrain", indexTypeTerrain);
}
void Modules::SaveIndexRunTerrain() {
    StoreInt("SaveIndexRunTerrain", indexRunTerrain);
}
void Modules::SavePointRunTerrain() {
    StorePoint("SavePointRunTerrain", pointRunTerrain);
}
void Modules::SavePointHeroTerrain() {
    StorePoint("SavePointHeroTerrain", pointHeroTerrain);
}
void Modules::SaveCodeRunTerrain() {
    Store("SaveCodeRunTerrain", listCodeTerrain);
}
void Modules::SaveGameGuide() {
    Store("SaveGameGuide", gameGuide);
}
void Modules::SaveDataMissions() {
    Store("SaveDataMissions", dataMissionsUse);
}
void Modules::SaveDataChallenge() {
    Store("SaveDataChallenge", dataChallengeUse);
}
void Modules::SaveDataMissionsOld() {
    Store("SaveDataMissionsOld", dataMissionsOld);
}
void Modules::SaveDataChallengeOld() {
    Store("SaveDataChallengeOld", dataChallengeOld);
}
void Modules::SaveNetworkNamePlay() {
    Store("NetworkNamePlay", namePlayOnline);
}
void Modules::SaveNetworkNameRoom() {
    Store("NetworkNameRoom", nameRoomOnline);
}

void Modules::SaveBonusWinFirst() {
    Store("SaveBonusWinFirst",
          std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

// The reward clocks keep UTC: a change of time zone or of summer time must not read as the
// clock running backwards (or leaping ahead and handing out rewards early).
void Modules::SaveNewDateTime(std::string_view firstSave) {
    const device::DateTime now = persistence::Device().UtcNow();
    persistence::SettingsBackend& settings = persistence::Settings();
    const std::string prefix(firstSave);
    settings.SetInt(prefix + "Year", now.year);
    settings.SetInt(prefix + "Month", now.month);
    settings.SetInt(prefix + "Day", now.day);
    settings.SetInt(prefix + "Hour", now.hour);
    settings.SetInt(prefix + "Minute", now.minute);
    settings.SetInt(prefix + "Second", now.second);
    settings.Save();
}

device::DateTime Modules::LoadOldDateTime(std::string_view firstSave) {
    const device::DateTime now = persistence::Device().UtcNow();
    const persistence::SettingsBackend& settings = persistence::Settings();
    const std::string prefix(firstSave);
    device::DateTime stored = now;
    stored.year = settings.GetInt(prefix + "Year", now.year);
    stored.month = settings.GetInt(prefix + "Month", now.month);
    stored.day = settings.GetInt(prefix + "Day", now.day);
    stored.hour = settings.GetInt(prefix + "Hour", now.hour);
    stored.minute = settings.GetInt(prefix + "Minute", now.minute);
    stored.second = settings.GetInt(prefix + "Second", now.second);
    // Entries are plain ints anyone can edit; roll impossible values over as a calendar would
    // (and get the weekday right) rather than hand back a date that cannot exist.
    return device::DateTime::FromSeconds(stored.ToSeconds());
}
