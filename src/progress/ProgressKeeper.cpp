/*
 * Keeps the game's progress in step with a copy on the score server, so several devices can share
 * one account. FromModules turns the game's live values into a record, and Update posts that
 * record from the menu. Settle then reads the answer: it accepts the copy, or merges in a newer
 * one and hands the result back through ApplyToModules. The saved version, base and pending copy
 * carry the state between runs of the game, while busy_ and recovering_ keep a post and a recovery
 * from overlapping. A recovery moves the device to another account by its code and merges the two
 * copies.
 */
#include "progress/ProgressKeeper.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "online/RankingList.h"
#include "online/ScoreServer.h"
#include "persistence/DeviceInfo.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace {

ProgressKeeper* gCurrent = nullptr;

constexpr std::string_view kPostScript = "PostScoreKV.php";

// The progress scripts sit next to the score post on the same server.
std::string Address(std::string_view script) {
    const std::string& post = Modules::linkPost;
    // A post link that does not end in the script's name gives an empty address, which CanTalk
    // takes as having no server. Otherwise only the name is swapped: game/PostScoreKV.php becomes
    // game/ProgressKV.php.
    if (post.size() < kPostScript.size() ||
        post.compare(post.size() - kPostScript.size(), kPostScript.size(), kPostScript) != 0)
        return {};
    return post.substr(0, post.size() - kPostScript.size()) + std::string(script);
}

std::string Load(std::string_view key) {
    return SaveLoadData::LoadData(key, true);
}
void Save(std::string_view key, std::string_view text) {
    SaveLoadData::SaveData(key, text, true);
}

// Zero means no server copy has been agreed on yet; Update then posts even if the record equals
// the base.
std::int64_t Version() {
    const std::string text = Load("ProgressVersion");
    return text.empty() ? 0 : Modules::IntParseFast(text);
}

// A missing or unreadable base falls back to a fresh start, so a merge counts all progress here as
// new.
progress::Record Base() {
    const auto base = progress::Parse(Load("ProgressBase"));
    return base ? *base : progress::Fresh();
}

}  // namespace

// "Done 7", "Conflict 7\n<record>", "Record 7\n<record>": the word, the version, the copy.
struct ProgressKeeper::Reply {
    std::string word;
    std::int64_t version = 0;
    std::optional<progress::Record> record;
};

namespace {

using Reply = ProgressKeeper::Reply;

// For "Conflict 7\n<record>" the space is at 8 and the newline at 10, so the word is the first 8
// characters and the number is the one character between. npos is the largest size, so min and the
// comparison also work when one of them is absent. A space after the newline belongs to the
// record, and the reply is then the word alone.
Reply ReadReply(const std::string& body) {
    Reply r;
    const std::size_t space = body.find(' ');
    const std::size_t newline = body.find('\n');
    r.word = body.substr(0, std::min(space, newline));
    if (space == std::string::npos || space > newline) return r;
    const std::string number =
        body.substr(space + 1, newline == std::string::npos ? std::string::npos : newline - space - 1);
    // At most 12 plain digits go through, so stoll can neither throw nor overflow. A bad number
    // empties the whole reply, word included, and Settle then reports it as offline.
    if (number.empty() || number.size() > 12 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    r.version = std::stoll(number);
    if (newline != std::string::npos) r.record = progress::Parse(std::string_view(body).substr(newline + 1));
    return r;
}

// One draw gives up to six letters: each takes the low five bits, 0 to 31, and the shift brings up
// the next five, using 30 bits. The alphabet therefore needs at least 32 letters.
std::string NewCode() {
    std::random_device random;
    std::string code;
    while (code.size() < progress::kCodeLength) {
        unsigned bits = random();
        for (int i = 0; i < 6 && code.size() < progress::kCodeLength; ++i, bits >>= 5)
            code += progress::kCodeAlphabet[bits & 31];
    }
    return code;
}

// The first call on a device makes the code and saves it, and later calls return the same one. A
// stored code that no longer normalizes is replaced.
std::string PlainCode() {
    std::string code = Load("ProgressCode");
    if (const auto plain = progress::NormalizeCode(code)) return *plain;
    code = NewCode();
    Save("ProgressCode", code);
    return code;
}

// The merged copy goes into the game; the newer copy is the common start of the next merge.
void Agree(std::int64_t version, const progress::Record& theirs, const progress::Record& merged) {
    progress::ApplyToModules(merged);
    Save("ProgressVersion", std::to_string(version));
    // The base is their copy and not the merged one, so what the merge added still counts as
    // unsent. With 100 coins in theirs and 130 merged, the game holds 130 against a base of 100,
    // and Update sees the difference and posts it.
    Save("ProgressBase", progress::ToText(theirs));
    Save("ProgressPending", "");
}

// Taking 64-bit arguments lets the game's ints and the record's limits meet in one type, which
// std::clamp requires.
std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return std::clamp(v, lo, hi);
}

// Keeps the first of each repeated code in the original order; codes that are empty, too long or
// not alphanumeric are dropped, and so is whatever exceeds kMaxUnlocks.
std::vector<std::string> Codes(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const std::string& code : list)
        if (!code.empty() && code.size() <= progress::kMaxCode &&
            std::all_of(code.begin(), code.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) &&
            std::find(out.begin(), out.end(), code) == out.end() && out.size() < progress::kMaxUnlocks)
            out.push_back(code);
    return out;
}

}  // namespace

namespace progress {

Record FromModules() {
    Record r;
    r.coin = Clamp(Modules::totalCoin, 0, kMaxStock);
    r.key = Clamp(Modules::totalKey, 0, kMaxStock);
    r.skis = Clamp(Modules::totalSkis, 0, kMaxStock);
    r.headStart = Clamp(Modules::totalHeadStart, 0, kMaxStock);
    r.scoreBooster = Clamp(Modules::totalScoreBooster, 0, kMaxStock);
    r.bestScore = Clamp(engine::RoundToInt(Modules::totalScore), 0, kMaxBestScore);
    r.levelRocket = Clamp(Modules::levelUpgradeRocket, 0, kMaxLevel);
    r.levelPower = Clamp(Modules::levelUpgradePower, 0, kMaxLevel);
    r.levelMagnet = Clamp(Modules::levelUpgradeMagnet, 0, kMaxLevel);
    r.levelXPoint = Clamp(Modules::levelUpgradeXPoint, 0, kMaxLevel);
    r.levelCable = Clamp(Modules::levelUpgradeCable, 0, kMaxLevel);
    r.levelSkis = Clamp(Modules::levelUpgradeSkis, 0, kMaxLevel);
    r.heroUnlock = Codes(Modules::listHeroUnlock);
    r.skisUnlock = Codes(Modules::listSkisUnlock);
    // The one-element list serves as a validity test: a code that Codes would drop leaves the
    // record's default in place.
    if (Codes({Modules::codeHeroUse}).size() == 1) r.heroUse = Modules::codeHeroUse;
    if (Codes({Modules::codeSkisUse}).size() == 1) r.skisUse = Modules::codeSkisUse;
    // Must follow the lines that settle heroUse and skisUse, since an empty list is filled with
    // the code in use.
    if (r.heroUnlock.empty()) r.heroUnlock = {r.heroUse};
    if (r.skisUnlock.empty()) r.skisUnlock = {r.skisUse};
    const int language = Modules::indexLanguage;
    // An index outside the list keeps the record's default language.
    if (language >= 0 && language < int(AllLanguages::listLangShort.size()))
        r.language = std::string(AllLanguages::listLangShort[language]);
    r.volumeBG = Modules::volumeBackground == 1 ? 1 : 0;
    r.volumeAT = Modules::volumeAction == 1 ? 1 : 0;
    r.reducedEffect = Clamp(Modules::reducedEffect, 0, 2);
    r.sensitivity = Clamp(Modules::valueSensitivity, 0, 100);
    r.countryEnemy = Modules::countryEnemy == 1 ? 1 : 0;
    r.curvedWorld = Modules::curvedWorld == 1 ? 1 : 0;
    return r;
}

// Writes and saves only what differs from a snapshot taken before the first change. The snapshot
// must stay as it was, because the steps at the end compare against it to see which settings
// moved.
void ApplyToModules(const Record& r) {
    const Record now = FromModules();
    // The comma joins the assignment and its save into one statement, so both depend on the
    // condition.
    if (r.coin != now.coin) Modules::totalCoin = int(r.coin), Modules::SaveCoin();
    if (r.key != now.key) Modules::totalKey = int(r.key), Modules::SaveKey();
    if (r.skis != now.skis) Modules::totalSkis = int(r.skis), Modules::SaveSkis();
    if (r.headStart != now.headStart) Modules::totalHeadStart = int(r.headStart), Modules::SaveHeadStart();
    if (r.scoreBooster != now.scoreBooster)
        Modules::totalScoreBooster = int(r.scoreBooster), Modules::SaveScoreBooster();
    // Unlike the stocks, the best score is only ever raised here; a lower one in the record is
    // ignored.
    if (r.bestScore > now.bestScore) Modules::totalScore = float(r.bestScore), Modules::SaveScore();
    // A record may hold a level above maxLevelItem; it is cut to that before it reaches the game.
    const auto level = [](std::int64_t value) {
        return int(std::min<std::int64_t>(value, Modules::maxLevelItem));
    };
    if (r.levelRocket != now.levelRocket)
        Modules::levelUpgradeRocket = level(r.levelRocket), Modules::SaveLevelRocket();
    if (r.levelPower != now.levelPower)
        Modules::levelUpgradePower = level(r.levelPower), Modules::SaveLevelPower();
    if (r.levelMagnet != now.levelMagnet)
        Modules::levelUpgradeMagnet = level(r.levelMagnet), Modules::SaveLevelMagnet();
    if (r.levelXPoint != now.levelXPoint)
        Modules::levelUpgradeXPoint = level(r.levelXPoint), Modules::SaveLevelXPoint();
    if (r.levelCable != now.levelCable)
        Modules::levelUpgradeCable = level(r.levelCable), Modules::SaveLevelCable();
    if (r.levelSkis != now.levelSkis)
        Modules::levelUpgradeSkis = level(r.levelSkis), Modules::SaveLevelSkis();
    if (r.heroUnlock != now.heroUnlock) Modules::listHeroUnlock = r.heroUnlock, Modules::SaveListHeroUnlock();
    if (r.skisUnlock != now.skisUnlock) Modules::listSkisUnlock = r.skisUnlock, Modules::SaveListSkisUnlock();
    if (r.heroUse != now.heroUse) Modules::codeHeroUse = r.heroUse, Modules::SaveBodyHero();
    if (r.skisUse != now.skisUse) Modules::codeSkisUse = r.skisUse, Modules::SaveSkisHero();

    bool settings = false;
    const int language = AllLanguages::IndexOfShort(r.language);
    // The index is checked at both ends before listSupport is read. A language that is unknown or
    // not supported here leaves the current one alone.
    const bool languageChanged = r.language != now.language && language >= 0 &&
                                 language < int(AllLanguages::listSupport.size()) &&
                                 AllLanguages::listSupport[language];
    if (languageChanged) Modules::indexLanguage = language, settings = true;
    // Notes that something changed, so that all the settings are saved once, after the last of
    // them.
    const auto setting = [&](int& field, std::int64_t value, std::int64_t was) {
        if (value != was) field = int(value), settings = true;
    };
    setting(Modules::volumeBackground, r.volumeBG, now.volumeBG);
    setting(Modules::volumeAction, r.volumeAT, now.volumeAT);
    setting(Modules::reducedEffect, r.reducedEffect, now.reducedEffect);
    setting(Modules::valueSensitivity, r.sensitivity, now.sensitivity);
    setting(Modules::countryEnemy, r.countryEnemy, now.countryEnemy);
    setting(Modules::curvedWorld, r.curvedWorld, now.curvedWorld);
    if (!settings) return;
    Modules::SaveSettingValue();
    // What the settings dialog does when the player changes them there.
    engine::GameObject* camera = Modules::MainCamera();
    // Without a camera the music and the bend are left as they are, but the new values are already
    // saved.
    if (r.volumeBG != now.volumeBG && camera)
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, engine::Ref<engine::GameObject>(camera));
    if (r.sensitivity != now.sensitivity) Modules::UpdateValueSensitivity();
    if (r.curvedWorld != now.curvedWorld && camera)
        if (engine::GameObject* bend = camera->FindChild("CurvedWorld")) bend->SetActive(r.curvedWorld == 1);
    if (languageChanged)
        if (MainPageSeam* page = Modules::MainPage()) page->ChangeLanguageShown();
}

}  // namespace progress

void ProgressKeeper::Awake() {
    gCurrent = this;
}

void ProgressKeeper::OnDestroy() {
    // If another keeper has woken up since, the pointer is already its own and must not be
    // cleared.
    if (gCurrent == this) gCurrent = nullptr;
}

ProgressKeeper* ProgressKeeper::Current() {
    return gCurrent;
}

std::string ProgressKeeper::RecoveryCode() {
    // May create and save the code if the device has none yet.
    return progress::GroupedCode(PlainCode());
}

bool ProgressKeeper::CanTalk() {
    // Both requests name the player by this identifier, so a device that reports "Null" does not
    // post.
    if (!Modules::httpClient || Address("ProgressKV.php").empty() ||
        persistence::Device().DeviceUniqueIdentifier() == "Null") {
        state_ = "no server";
        return false;
    }
    return true;
}

void ProgressKeeper::Update() {
    const double now = engine::Time::unscaledTime;
    // A glance a second, and only between runs: a run's coins are banked at its end.
    if (busy_ || recovering_ || now < nextCheckAt_ || Modules::statusGame != StatusGame::menu) return;
    // Set before the other tests, so a failed CanTalk or an unchanged record also waits a second
    // before the next look.
    nextCheckAt_ = now + 1;
    if (now < nextPostAt_ || !CanTalk()) return;
    // A copy left from an unanswered post goes again exactly as it was, even if the game has moved
    // on; Settle notices the difference once it is accepted.
    std::string pending = Load("ProgressPending");
    if (pending.empty()) {
        std::string record = progress::ToText(progress::FromModules());
        // The first post of a session goes even with nothing new: its answer brings what the
        // player's other devices wrote meanwhile.
        if (Version() > 0 && record == Load("ProgressBase") && askedSinceStart_) return;
        pending = std::move(record);
        // Stored before it is sent, so the copy survives the game being closed before the answer
        // comes.
        Save("ProgressPending", pending);
    }
    // Set ahead of the answer, so a failed post waits out the interval. Settle puts it back to 0
    // when more should follow at the next check.
    nextPostAt_ = now + postInterval;
    askedSinceStart_ = true;
    postAsked_ = false;
    StartRoutine(PostProgress(std::move(pending)));
}

// The record is taken by value because the routine outlives the call in Update that made it.
engine::Routine ProgressKeeper::PostProgress(std::string record) {
    busy_ = true;
    state_ = "posting";
    // Read before the wait, so that Settle compares the answer with the version that was really
    // sent.
    const std::int64_t version = Version();
    online::ScoreAnswer answer = online::PostForm(Address("ProgressKV.php"),
                                                  {{"table", std::string(online::kScoreTable)},
                                                   {"idUser", persistence::Device().DeviceUniqueIdentifier()},
                                                   {"code", PlainCode()},
                                                   {"version", std::to_string(version)},
                                                   {"record", record}});
    co_await answer;
    busy_ = false;
    const std::string state = Settle(ReadReply(answer.Text()), version, record);
    // With a post asked for meanwhile, that post's answer is the one to tell.
    if (!postAsked_) state_ = state;
}

std::string ProgressKeeper::Settle(const Reply& reply, std::int64_t version, const std::string& record) {
    if (reply.word == "Done" && reply.version > 0) {
        Save("ProgressVersion", std::to_string(reply.version));
        // The base becomes the copy that was sent, not the game's present state. If 50 coins were
        // sent and the game now has 60, the texts differ and the 60 go out at the next check.
        Save("ProgressBase", record);
        Save("ProgressPending", "");
        // A copy posted again after a lost answer may be older than the game's by now: the
        // newer one goes straight after it.
        if (progress::ToText(progress::FromModules()) != record) {
            nextPostAt_ = 0;
            return "posting";
        }
        return "synced " + std::to_string(reply.version);
    }
    // A conflict counts only with a readable record and a version above the one sent; otherwise it
    // falls through and the pending copy stays.
    if (reply.word == "Conflict" && reply.record && reply.version > version) {
        // Another device wrote first: ours, what was played here since, merged into theirs, and
        // straight back to the server.
        const progress::Record merged = progress::Merge(Base(), progress::FromModules(), *reply.record);
        Agree(reply.version, *reply.record, merged);
        // Nothing of ours was missing there: the game now holds the server's copy.
        if (merged == *reply.record) return "synced " + std::to_string(reply.version);
        nextPostAt_ = 0;
        return "merged " + std::to_string(reply.version);
    }
    // Otherwise the pending copy goes again after the interval.
    return reply.word == "Refused" ? "refused" : "offline";
}

// False means only that the code is malformed. True does not promise a recovery: without a server
// nothing starts, and state_ tells so.
bool ProgressKeeper::Recover(std::string_view typed) {
    const auto code = progress::NormalizeCode(typed);
    if (!code) {
        state_ = "unknown code";
        return false;
    }
    if (!CanTalk()) return true;
    // Raised here and not inside the routine, so Update starts no new post while the recovery
    // waits for the old one.
    recovering_ = true;
    state_ = "recovering";
    StartRoutine(RecoverProgress(*code));
    return true;
}

engine::Routine ProgressKeeper::RecoverProgress(std::string code) {
    // A post under way would land on the old account; the recovery waits for its answer.
    co_await engine::WaitUntil([this] { return !busy_; });
    busy_ = true;
    // Written again because the post that was waited for may have put its own result there.
    state_ = "recovering";
    online::ScoreAnswer answer = online::PostForm(Address("ProgressRecoverKV.php"),
                                                  {{"table", std::string(online::kScoreTable)},
                                                   {"idUser", persistence::Device().DeviceUniqueIdentifier()},
                                                   {"code", code}});
    co_await answer;
    busy_ = false;
    const Reply reply = ReadReply(answer.Text());
    if (reply.word == "Record" && reply.record && reply.version > 0) {
        // The two copies never met: what this device has beyond a fresh start is added to theirs.
        Save("ProgressCode", code);
        // Agree also empties the pending copy, so what was prepared for the old account is not
        // sent to the recovered one.
        Agree(reply.version, *reply.record,
              progress::Merge(progress::Fresh(), progress::FromModules(), *reply.record));
        state_ = "recovered " + std::to_string(reply.version);
        nextPostAt_ = 0;
    } else {
        // On failure the saved code, version and base are untouched, and the device stays on its
        // own account.
        state_ = reply.word == "Unknown" ? "unknown code" : "offline";
    }
    // Lowered on both outcomes, since Update does nothing while it is set.
    recovering_ = false;
}
