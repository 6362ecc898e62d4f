// The field and operation tables behind the console's get, set and call. Each field is one
// line of the table below; its C++ type picks the text form.
#include "core/ModulesFields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "core/ListText.h"
#include "core/Modules.h"
#include "platform/audio/Clip.h"
#include "platform/engine/TextScan.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Sprite.h"

namespace {

using engine::GameObject;

// ---- text forms ----

std::string FloatText(float value) {
    // The shortest text that reads back as the same float, whatever the locale: 0.78f gives 0.78
    // and 5.0f gives 5. It needs far fewer than 32 characters, so the error code is not checked.
    // to_chars writes no terminating zero, which is why the string is built from the two pointers.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

using engine::scan::Real;
using engine::scan::Whole;

// Floats separated by ";", exactly `count` of them.
std::optional<std::vector<float>> ParseFloats(std::string_view text, std::size_t count) {
    // The first part that is not a number ends the parse. The count is compared only after the
    // whole text has been read, so with a count of 2 both "1" and "1;2;3" give nullopt.
    std::vector<float> values;
    for (const std::string& part : ListText::Split(text)) {
        const std::optional<float> v = Real<float>(part);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    // The Vec2 and Color codecs index the result without a check of their own, so a list of any
    // other length must not get past here.
    if (values.size() != count) return std::nullopt;
    return values;
}

// The name of whatever a reference points at, through the object base so that classes known
// here only by name (labels, sound channels) need not be complete.
template <class T>
std::string NameOfTarget(const engine::Ref<T>& ref) {
    // The handle is looked up on each call, so a reference whose target can no longer be found
    // reads as "absent".
    engine::Object* target = engine::detail::LookupObject(ref.handle());
    if (!target) return "absent";
    if (auto* object = dynamic_cast<GameObject*>(target)) return object->name;
    // A component is shown under the name of the object that carries it, so two components on one
    // object read the same.
    if (auto* component = dynamic_cast<engine::Component*>(target)) return component->gameObject().name;
    return "absent";
}

// Tells three cases apart: a null pointer is "absent", a sprite without a name is "present", and
// otherwise the name is shown. An unnamed sprite therefore doesn't read as an empty text.
std::string NameOfSprite(const ui::SpritePtr& sprite) {
    if (!sprite) return "absent";
    return sprite->name.empty() ? "present" : sprite->name;
}

// Adds one name per element, in list order. Empty references are kept as "absent" by the callers'
// nameOf functions, so the position in the text matches the index in the list.
template <class T, class F>
std::string JoinNames(const std::vector<T>& list, F nameOf) {
    std::vector<std::string> names;
    for (const T& entry : list)
        names.push_back(nameOf(entry));
    return ListText::Join(names);
}

// ---- one codec per field type: Get, and Parse for the settable ones ----

template <class T>
struct Codec;

// The settable codecs share one contract: Parse returns true after writing out, or returns false
// with out untouched and why holding the phrase that completes "<field> takes ...".
template <>
struct Codec<int> {
    static constexpr bool settable = true;
    static std::string Get(int v) { return std::to_string(v); }
    static bool Parse(std::string_view text, int& out, std::string& why) {
        const auto v = Whole<int>(text);
        if (!v) why = "a whole number from -2147483648 to 2147483647";
        // The comma expression assigns first and then yields true, so the result tells whether the
        // text was a number. A text of "0" still counts as success.
        return v ? (out = *v, true) : false;
    }
};

// Get uses the shortest exact form, so a value such as 0.78 is shown as 0.78 and not with the
// extra digits of its conversion to double.
template <>
struct Codec<float> {
    static constexpr bool settable = true;
    static std::string Get(float v) { return FloatText(v); }
    static bool Parse(std::string_view text, float& out, std::string& why) {
        const auto v = Real<float>(text);
        if (!v) why = "a finite number such as 0.78";
        return v ? (out = *v, true) : false;
    }
};

// Just the two lower-case words are accepted; "1", "True" or an empty text is refused.
template <>
struct Codec<bool> {
    static constexpr bool settable = true;
    static std::string Get(bool v) { return v ? "true" : "false"; }
    static bool Parse(std::string_view text, bool& out, std::string& why) {
        // The comparison is done first, then the assignment, then the comma yields true. For
        // "false" this stores false in out but still returns true, because the result reports the
        // parse and not the value.
        if (text == "true" || text == "false") return out = text == "true", true;
        why = "true or false";
        return false;
    }
};

// Any text is a valid value, the empty one included, so Parse cannot fail and leaves the reason
// parameter unnamed.
template <>
struct Codec<std::string> {
    static constexpr bool settable = true;
    static std::string Get(const std::string& v) { return v; }
    static bool Parse(std::string_view text, std::string& out, std::string&) { return out = text, true; }
};

// "1.5;-2" sets x to 1.5 and y to -2. Both parts are required, so one coordinate cannot be changed
// alone.
template <>
struct Codec<engine::Vec2> {
    static constexpr bool settable = true;
    static std::string Get(engine::Vec2 v) { return FloatText(v.x) + ";" + FloatText(v.y); }
    static bool Parse(std::string_view text, engine::Vec2& out, std::string& why) {
        const auto v = ParseFloats(text, 2);
        if (!v) why = "two numbers as x;y";
        return v ? (out = {(*v)[0], (*v)[1]}, true) : false;
    }
};

// All four parts are required, alpha included: "1;0;0" is refused while "1;0;0;1" is taken. The
// numbers are stored as given, with no clamping to a range here.
template <>
struct Codec<engine::Color> {
    static constexpr bool settable = true;
    static std::string Get(engine::Color c) {
        return FloatText(c.r) + ";" + FloatText(c.g) + ";" + FloatText(c.b) + ";" + FloatText(c.a);
    }
    static bool Parse(std::string_view text, engine::Color& out, std::string& why) {
        const auto v = ParseFloats(text, 4);
        if (!v) why = "four numbers as r;g;b;a";
        return v ? (out = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]}, true) : false;
    }
};

// The value travels as its name, not its number. The list of accepted names is built only when a
// text is refused.
template <>
struct Codec<StatusGame> {
    static constexpr bool settable = true;
    static std::string Get(StatusGame v) { return std::string(NameOf(v)); }
    static bool Parse(std::string_view text, StatusGame& out, std::string& why) {
        const auto v = StatusGameFromName(text);
        if (!v) why = "one of " + AllStatusGameNames();
        return v ? (out = *v, true) : false;
    }
};

// An empty text is an empty list (not a list of one empty string).
template <>
struct Codec<std::vector<std::string>> {
    static constexpr bool settable = true;
    static std::string Get(const std::vector<std::string>& v) { return ListText::Join(v); }
    static bool Parse(std::string_view text, std::vector<std::string>& out, std::string&) {
        out = text.empty() ? std::vector<std::string>{} : ListText::Split(text);
        return true;
    }
};

// Unlike Vec2 and Color this takes any number of values, including none.
template <>
struct Codec<std::vector<float>> {
    static constexpr bool settable = true;
    static std::string Get(const std::vector<float>& v) { return JoinNames(v, FloatText); }
    static bool Parse(std::string_view text, std::vector<float>& out, std::string& why) {
        // Values are gathered in a local list and moved to out only at the end, so "1;2;x" fails
        // without leaving 1 and 2 behind.
        std::vector<float> values;
        // An empty text skips the split and yields an empty list. Otherwise the empty text would
        // itself be handed on as a part to be read as a number.
        if (!text.empty()) {
            for (const std::string& part : ListText::Split(text)) {
                const auto v = Real<float>(part);
                if (!v) {
                    why = "numbers separated by ;";
                    return false;
                }
                values.push_back(*v);
            }
        }
        out = std::move(values);
        return true;
    }
};

// Scene references and resources: shown, never set from text.
template <class T>
struct Codec<engine::Ref<T>> {
    // With settable false no Parse is needed: MakeField drops the parsing branch at compile time
    // and answers with an error instead.
    static constexpr bool settable = false;
    static std::string Get(const engine::Ref<T>& v) { return NameOfTarget(v); }
};

// Each element is resolved on its own, so a list with one dead reference still shows the names of
// the others.
template <class T>
struct Codec<std::vector<engine::Ref<T>>> {
    static constexpr bool settable = false;
    static std::string Get(const std::vector<engine::Ref<T>>& v) {
        return JoinNames(v, [](const engine::Ref<T>& r) { return NameOfTarget(r); });
    }
};

template <>
struct Codec<ui::SpritePtr> {
    static constexpr bool settable = false;
    static std::string Get(const ui::SpritePtr& v) { return NameOfSprite(v); }
};

template <>
struct Codec<std::vector<ui::SpritePtr>> {
    static constexpr bool settable = false;
    static std::string Get(const std::vector<ui::SpritePtr>& v) { return JoinNames(v, NameOfSprite); }
};

// The same three answers as for a sprite: "absent", "present" for a clip without a name, or the
// name.
template <>
struct Codec<audio::ClipPtr> {
    static constexpr bool settable = false;
    static std::string Get(const audio::ClipPtr& v) {
        if (!v) return "absent";
        return v->name().empty() ? "present" : v->name();
    }
};

// A mission is shown only by the name of the object its model refers to; its other members do not
// appear in the text.
template <>
struct Codec<std::vector<ListMissionsClass>> {
    static constexpr bool settable = false;
    static std::string Get(const std::vector<ListMissionsClass>& v) {
        return JoinNames(v, [](const ListMissionsClass& m) { return NameOfTarget(m.model); });
    }
};

// A challenge is shown by its value text alone.
template <>
struct Codec<std::vector<ListChallengeClass>> {
    static constexpr bool settable = false;
    static std::string Get(const std::vector<ListChallengeClass>& v) {
        return JoinNames(v, [](const ListChallengeClass& c) { return c.value; });
    }
};

// Matches a std::function of any signature. Only whether a target is set can be shown, and Get
// does not call it.
template <class R, class... A>
struct Codec<std::function<R(A...)>> {
    static constexpr bool settable = false;
    static std::string Get(const std::function<R(A...)>& v) { return v ? "present" : "absent"; }
};

// A platform service the front end sets (the HTTP client).
template <class T>
struct Codec<T*> {
    static constexpr bool settable = false;
    static std::string Get(const T* v) { return v ? "present" : "absent"; }
};

// ---- the tables ----

struct FieldEntry {
    // A view, not a copy, so it must refer to text that outlives the table. The string literals
    // made by the F macro do.
    std::string_view name;
    std::function<std::string()> get;
    // Returns false and fills the error text when the value is refused; on success the error is
    // left as it was.
    std::function<bool(std::string_view, std::string&)> set;
    // Works in two stages: calling it copies the field now, and the function it returns writes
    // that copy back whenever it is called.
    std::function<std::function<void()>()> snapshot;
};

// Erases the field's type: T is deduced from the address, and the lambdas remember which Codec<T>
// to use, so fields of different types fit in one vector. They keep the pointer, not a value, so
// every get reads the field as it is at that moment.
template <class T>
FieldEntry MakeField(std::string_view name, T* field) {
    FieldEntry entry;
    entry.name = name;
    entry.get = [field] { return Codec<T>::Get(*field); };
    entry.set = [field, name](std::string_view text, std::string& error) {
        // This has to be if constexpr: an ordinary if would still compile the call to Parse, which
        // the codecs for references and resources do not have.
        if constexpr (Codec<T>::settable) {
            // Parsing works on a copy, and the field is assigned only after success, so a refused
            // text leaves the field as it was. T must therefore be copyable.
            T parsed = *field;
            std::string expected;
            if (Codec<T>::Parse(text, parsed, expected)) {
                *field = std::move(parsed);
                return true;
            }
            // For an int field named n and the text abc this reads: n takes a whole number from
            // -2147483648 to 2147483647, not 'abc'.
            error = std::string(name) + " takes " + expected + ", not '" + std::string(text) + "'";
        } else {
            (void)text;
            error = std::string(name) + " is a scene reference or resource and cannot be set";
        }
        return false;
    };
    // The copy is held through a pointer: the first snapshot is taken while the program starts,
    // when copying a scene reference must not yet touch the engine's per-thread state.
    entry.snapshot = [field] {
        // The restorer shares this copy and assigns from it without moving, so it can run any
        // number of times, and copying the restorer does not duplicate the value.
        auto copy = std::make_shared<T>();
        *copy = *field;
        return std::function<void()>([field, copy] { *field = *copy; });
    };
    return entry;
}

// One argument gives both the console name and the member, so the two cannot drift apart; renaming
// a member also renames it in the console. The address is a plain T* only for a static member, and
// a field type without a codec fails to compile.
#define F(name) MakeField(#name, &Modules::name)

const std::vector<FieldEntry>& Fields() {
    // Built on the first call, which lets the snapshot at program start use the table without
    // depending on the order of globals. A field left out of it cannot be read or set by name and
    // is not restored by a snapshot. The order here is also the order of the name list and of
    // restoring.
    static const std::vector<FieldEntry> table{
        // 1. Saved totals and progress
        F(versionCode), F(totalKey), F(totalCoin), F(totalScore), F(totalSkis), F(totalScoreBooster),
        F(totalHeadStart), F(levelUpgradePower), F(levelUpgradeMagnet), F(levelUpgradeRocket),
        F(levelUpgradeXPoint), F(levelUpgradeCable), F(levelUpgradeSkis), F(codeHeroUse), F(codeSkisUse),
        F(listHeroUnlock), F(listSkisUnlock), F(bonusFacebook), F(coinMaxInvite), F(clickRate), F(gameGuide),
        F(bonusFirst), F(bonusWin), F(totalWin), F(totalUseGame),
        // 2. Limits and tuning
        F(maxLevelItem), F(timeAddPerLevel), F(timeUsePower), F(timeUseMagnet), F(timeUseRocket),
        F(timeUseXPoint), F(timeUseCable), F(timeUseSkis), F(KTCScenes), F(maxHoverboard), F(maxHeadstart),
        F(maxScorebooster), F(maxSpeedGame), F(maxSpeedAni), F(moreSpeedAni), F(speedAddUseRocket),
        F(speedSlowCollider), F(timeFarEnemy), F(rangeReborn), F(rangeRunObj), F(rangeShowCoin),
        F(rangeTakeOff), F(rangeHireBack), F(timeShowChest), F(numberSkisBonus), F(numberKeyBonus),
        F(timeShowInterstitial), F(coinBonusInvite), F(maxPitchCoin), F(minPitchCoin), F(numChangePith),
        F(requestTime), F(maxTime), F(itemBonusViewAds), F(codeSkisReward), F(codeHeroReward),
        F(colorListLine),
        // 3. The current run
        F(statusGame), F(speedGame), F(speedAddMoreUse), F(coinPlayer), F(scorePlayer), F(xPointPlayer),
        F(numberXpoint), F(timeSaveMe), F(totalMysteryBox), F(totalScoreNow), F(distanceEnemy),
        F(startBonusRoad), F(runAffterDownBonus), F(runGameOverEffect), F(getPointFirst), F(showScorePlay),
        F(autoTapPlay), F(nextPageOpenBox), F(stepGuide), F(pitchCoin), F(oldTime), F(oldTimePlayCoin),
        F(oldTypeMessage), F(runTimeShowInterstitial), F(allowUseHoverbike),
        // 4. Power-up flags
        F(useSkis), F(usePower), F(useMagnet), F(useRocket), F(useJumper), F(useXPoint), F(useCable),
        F(useBonus),
        // 5. Settings
        F(indexLanguage), F(autoCheckLang), F(volumeBackground), F(volumeAction), F(reducedEffect),
        F(skyEffect), F(valueSensitivity), F(countryEnemy), F(curvedWorld), F(reducedMotion),
        F(showSoundCues), F(desktopReducedMotion), F(largeText),
        // 6. Resume point: where the next run and the menu continue
        F(indexTypeTerrain), F(indexRunTerrain), F(pointRunTerrain), F(pointHeroTerrain), F(listCodeTerrain),
        // 7. Social network
        F(facebookController), F(fbID), F(fbAppId), F(fbName), F(fbLinkAvatar), F(fbMyAvatar),
        F(fbEnemyAvatar), F(fbAvatarEnemy), F(fbNameEnemy), F(fbHighScore),
        // 8. Server and sharing addresses
        F(linkPost), F(linkGet), F(linkGetCountry), F(linkGetDataMultiplayer), F(linkGetMissions),
        F(linkGetChallenge), F(linkIconGame), F(linkChange), F(linkStoreGame),
        // 9. Missions and challenge
        F(newMissions), F(newChallenge), F(autoGetMissions), F(autoGetChallenge), F(dataMissionsUse),
        F(dataChallengeUse), F(dataMissionsNew), F(dataChallengeNew), F(dataMissionsOld), F(dataChallengeOld),
        F(indexItemMissions), F(totalItemMissions), F(runItemMissions), F(indexBonusMissions),
        F(totalBonusMissions), F(listTextRequire), F(listTextColect), F(indexBonusChallenge),
        F(totalBonusChallenge), F(listMissions), F(listChallenge),
        // 10. Two-player race
        F(namePlayOnline), F(nameRoomOnline), F(listNamePlayer), F(startViewOnline), F(networkManager),
        F(winNow), F(loseNow), F(failNow),
        // 11. Scene references, bound when the main scene starts
        F(containMainGame), F(containHeroConstruct), F(containAchievement), F(containShopItem),
        F(containHighScore), F(containOpenBox), F(listResources), F(poolTerrains), F(poolOthers),
        F(mainCharacter), F(createEnemyLeft), F(itemShoeLeft), F(itemShoeRight), F(itemMagnet), F(itemRocket),
        F(itemCable), F(textCoinPlay), F(textScorePlay), F(textXPointPlay), F(textHighScore),
        F(panelShowEatItemsLeft), F(panelShowEatItemsRight), F(panelEffectAddPoint), F(panelHighScoreNow),
        F(panelViewEnemy), F(panelGameGuide), F(panelMissions), F(panelChallenge), F(panelBonus),
        F(panelCrackGlass), F(panelFakeCity), F(containMesItems), F(containButtonBuy),
        F(containEffectAddPoint), F(mesSaveMeBox), F(mesNotEnoughKey), F(bonusFirstBox), F(resultOnlineBox),
        F(parentResultOnline), F(panelBGEffectBonus), F(panelTextEffectBonus), F(panelTextEffectWinLose),
        F(parReborn), F(parSkisCollider), F(parSpeedFly), F(textDebug),
        // 12. Shared resources, bound from the resource holder
        F(listHeroUse), F(listSkisUse), F(listIconItem), F(listIconBonus), F(iconHeadStart),
        F(iconScoreBooster), F(iconAvatarNull), F(audioSource), F(audioBackgrond), F(audioRoadBonus),
        F(audioButton), F(audioTapPlay), F(audioOpenBox), F(audioSwipeMove), F(audioSwipeUp),
        F(audioSwipeDown), F(audioUpSkis), F(audioCollider), F(audioColliderDie), F(audioSurprise),
        F(audioShowMessage), F(audioRocket), F(audioCable), F(audioTrapoline), F(audioBrokenGlass),
        F(audioParReborn), F(audioParColSkis), F(audioBonusText), F(audioEatBonusBox), F(audioPoStart),
        F(audioPoNear), F(audioPoFar),
        // 13. Hooks into the platform
        F(overlapSphere), F(onGameOver), F(showInterstitial), F(httpClient)};
    return table;
}

#undef F

// The text returned by call is the whole answer for the console: "ok" for operations without a
// result, otherwise the result as text.
struct OperationEntry {
    std::string_view name;
    std::function<std::string()> call;
};

// Passes a method name to the object behind facebookController. "ok" means the message was sent,
// not that a log-in or refresh has succeeded. The console name may differ from the method name:
// FBRefreshFriends sends RefreshFriendsWithRivals.
std::string SendToFacebook(const char* method) {
    GameObject* controller = Modules::facebookController.get();
    if (!controller) return "absent";
    controller->SendMessage(method);
    return "ok";
}

// For operations called without arguments whose result, if any, is not needed. "ok" says just that
// the call returned. One whose result matters, such as HandleReborn or KeyCostSaveMe, needs an
// entry written out by hand, since this macro would drop the value.
#define OP(name)                                         \
    OperationEntry {                                     \
#name, [] { Modules::name(); return std::string("ok"); } \
    }

const std::vector<OperationEntry>& Operations() {
    static const std::vector<OperationEntry> table{
        // Run lifecycle
        OP(ResetGame),
        OP(RebornGame),
        OperationEntry{"HandleReborn",
                       [] { return std::string(Modules::HandleReborn() ? "true" : "false"); }},
        OP(HandleGameOver),
        OP(ShowBonusFirst),
        OP(CheckShowAds),
        OP(UpdateIndexRunTerrain),
        OP(RewardKeysSkis),
        OperationEntry{"KeyCostSaveMe", [] { return std::to_string(Modules::KeyCostSaveMe()); }},
        OP(ResetMissions),
        OP(ResetChallenge),
        OP(UpdateValueMissions),
        OP(UpdateValueChallenge),
        OperationEntry{"MainCamera",
                       [] {
                           // The pointer is tested before the name is read, so a missing camera
                           // gives the text "absent" and not a null access.
                           GameObject* camera = Modules::MainCamera();
                           return camera ? camera->name : std::string("absent");
                       }},
        // Social network: the leaderboard's log-in button and the friends' scores of the next run
        {"FBlogin", [] { return SendToFacebook("FBlogin"); }},
        {"FBRefreshFriends", [] { return SendToFacebook("RefreshFriendsWithRivals"); }},
        OP(ClickShareFB),
        OP(ClickShareFBOld),
        {"CheckReceivedFB", [] { return std::string(Modules::CheckReceivedFB() ? "true" : "false"); }},
        // Saved record
        OP(LoadDataSave),
        OP(SaveScore),
        OP(SaveCoin),
        OP(SaveKey),
        OP(SaveSkis),
        OP(SaveHeadStart),
        OP(SaveScoreBooster),
        OP(SaveBodyHero),
        OP(SaveSkisHero),
        OP(SaveLevelRocket),
        OP(SaveLevelPower),
        OP(SaveLevelMagnet),
        OP(SaveLevelXPoint),
        OP(SaveLevelCable),
        OP(SaveLevelSkis),
        OP(SaveListHeroUnlock),
        OP(SaveListSkisUnlock),
        OP(SaveBonusFacebook),
        OP(SaveCheckLanguage),
        OP(SaveSettingValue),
        OP(SaveRateGame),
        OP(SaveCheckInviteFB),
        OP(SaveIndexTypeTerrain),
        OP(SaveIndexRunTerrain),
        OP(SavePointRunTerrain),
        OP(SavePointHeroTerrain),
        OP(SaveCodeRunTerrain),
        OP(SaveGameGuide),
        OP(SaveDataMissions),
        OP(SaveDataChallenge),
        OP(SaveDataMissionsOld),
        OP(SaveDataChallengeOld),
        OP(SaveNetworkNamePlay),
        OP(SaveNetworkNameRoom),
        OP(SaveBonusWinFirst),
    };
    return table;
}

#undef OP

// A linear search by exact, case-sensitive name. The returned pointer stays valid because the
// table does not change once it is built. If a name were listed twice, the first entry would win.
const FieldEntry* FindField(std::string_view name) {
    for (const FieldEntry& entry : Fields())
        if (entry.name == name) return &entry;
    return nullptr;
}

// Taken while the program starts, before anything has changed a field.
const ModulesSnapshot initialValues = TakeModulesSnapshot();

}  // namespace

// out serves both outcomes: the field's text when the result is true, the error message when it is
// false. Callers must check the result before using it as a value.
bool GetModulesField(std::string_view name, std::string& out) {
    const FieldEntry* entry = FindField(name);
    if (!entry) {
        out = "no Modules field is named '" + std::string(name) + "'";
        return false;
    }
    out = entry->get();
    return true;
}

// An unknown name and a refused value both return false; only the error text tells them apart. In
// both cases the field keeps its value.
bool SetModulesField(std::string_view name, std::string_view value, std::string& error) {
    const FieldEntry* entry = FindField(name);
    if (!entry) {
        error = "no Modules field is named '" + std::string(name) + "'";
        return false;
    }
    return entry->set(value, error);
}

// True means that the name was found and the operation was run, not that it achieved anything:
// FBlogin without a controller returns true with "absent" in out, and HandleReborn can return true
// with "false" in it.
bool CallModulesOperation(std::string_view name, std::string& out) {
    for (const OperationEntry& entry : Operations()) {
        if (entry.name == name) {
            out = entry.call();
            return true;
        }
    }
    out = "no Modules operation without arguments is named '" + std::string(name) + "'";
    return false;
}

// The views point at string literals, so they remain valid after the returned vector is gone.
// Names come in table order, not sorted.
std::vector<std::string_view> ModulesFieldNames() {
    std::vector<std::string_view> names;
    for (const FieldEntry& entry : Fields())
        names.push_back(entry.name);
    return names;
}

// The names are those CallModulesOperation accepts, in table order; their views also refer to
// literals.
std::vector<std::string_view> ModulesOperationNames() {
    std::vector<std::string_view> names;
    for (const OperationEntry& entry : Operations())
        names.push_back(entry.name);
    return names;
}

// Writes the copies straight into the fields in table order, without parsing, so references and
// resources that set refuses are restored too. The snapshot itself is unchanged and can be
// restored again. A raw pointer field gets its old pointer back, but the object behind it is not
// rewound.
void ModulesSnapshot::Restore() const {
    for (const auto& restore : restorers)
        restore();
}

// Every listed field is copied during this call, so later changes do not reach the snapshot: with
// a field at 5 now and 9 later, Restore brings back 5.
ModulesSnapshot TakeModulesSnapshot() {
    ModulesSnapshot snapshot;
    for (const FieldEntry& entry : Fields())
        snapshot.restorers.push_back(entry.snapshot());
    return snapshot;
}

// Goes back to the values copied at program start, not to those loaded from a saved record later.
// It changes the fields in memory and calls none of the Save operations.
void ResetModulesToInitialValues() {
    initialValues.Restore();
}
