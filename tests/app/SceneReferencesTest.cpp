// Every scene reference the game holds is bound once the menu is up and again during a run: the
// references Modules shares, and those of the pages, dialogs, hero and world behaviours. A
// reference nothing binds is a feature that silently does nothing (a panel never shown, an effect
// never played), so an unbound one fails here unless it is in the pending list below with the
// work that brings it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "app/GameHost.h"
#include "core/ButtonStatus.h"
#include "core/ListText.h"
#include "core/LoadController.h"
#include "core/Modules.h"
#include "core/ModulesFields.h"
#include "hero/CameraController.h"
#include "hero/CooldownOffer.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "localization/MessageListLanguage.h"
#include "missions/ChallengeController.h"
#include "missions/MissionsController.h"
#include "online/PageAchievement.h"
#include "pages/MessagePauseGame.h"
#include "pages/MessageRate.h"
#include "pages/MessageSaveMe.h"
#include "pages/MessageTimeCount.h"
#include "pages/PageHighScore.h"
#include "pages/PageMainGame.h"
#include "platform/engine/World.h"
#include "race/MessageFindOpponent.h"
#include "race/NetworkMagnager.h"
#include "race/RunEffectViewEnemy.h"
#include "settings/MessageSetting.h"
#include "shop/PageConstructHero.h"
#include "shop/PageOpenMysteryBox.h"
#include "shop/PageShopItems.h"
#include "social/MessageInviteFB.h"
#include "social/MessageShareFB.h"
#include "world/HighItemsController.h"
#include "world/TerrainController.h"

namespace {

using engine::GameObject;

// Not bound yet, each with the work that binds it. An entry is "Class.field" for a behaviour's
// reference and the bare name for a Modules one.
const std::map<std::string, std::string> kPending = {
    // Labels and faces that no screen shows yet.
    {"textDebug", "a developer's label, shown only in a debugging build of the interface"},
    {"PageShopItems.textBuyItemB",
     "the selected face of the shop's tabs, not drawn yet: a tab shows by its panel"},
    {"PageShopItems.textUpgradeB",
     "the selected face of the shop's tabs, not drawn yet: a tab shows by its panel"},
    {"PageConstructHero.textCharactersB", "the selected face of the cast page's tabs, not drawn yet"},
    {"PageConstructHero.textHoverboardB", "the selected face of the cast page's tabs, not drawn yet"},
    {"PageMainGame.textFindOpponents",
     "a menu caption for the race that the menu does not show; the find-opponent dialog titles itself"},
    {"PageAchievement.textNoName", "a no-name caption for the leaderboard that no board shows yet"},
};

// One reference as it stood when it was looked at: a copy of the answer, not a link to the field.
// For a list, `bound` speaks for the whole list.
struct Field {
    std::string name;
    bool bound;
};

// Asks the engine whether the handle finds an object at this moment, not whether the field was
// ever assigned. The answer can thus differ between loading, the menu and a run, which is why the
// test looks three times.
template <class T>
bool Bound(const engine::Ref<T>& ref) {
    // Through the object base, so that classes this file knows only by name need not be complete.
    return engine::detail::LookupObject(ref.handle()) != nullptr;
}
// A list counts as bound only when it has entries and each of them is bound; one gap among ten
// makes the whole list unbound. The overload stands after the one for a single reference, which
// its lambda calls for the elements.
template <class T>
bool Bound(const std::vector<engine::Ref<T>>& list) {
    // all_of answers true for an empty list, so emptiness has to be asked first; otherwise a list
    // that nobody filled would pass.
    return !list.empty() && std::all_of(list.begin(), list.end(), [](const auto& r) { return Bound(r); });
}

// Takes the member's name once and uses it both as text and as the member, so the reported name
// cannot drift from the field that was checked: R(textKey) becomes Field{"textKey",
// Bound(b.textKey)}. It works only where the behaviour at hand is called `b`, as in each lambda of
// the table, and it is undefined again after the table.
#define R(field)               \
    Field {                    \
#field, Bound(b.field) \
    }

// The authored references of each behaviour; references a behaviour sets itself as it runs
// (the model it shows now, a copy it made) are not listed.
using Lister = std::function<std::vector<Field>(const engine::Component&)>;

// Makes one line of the table by wrapping a lambda for a concrete class into a Lister that accepts
// any component. The name is typed by hand, and it is the part before the dot in kPending's keys,
// so the two must be spelled alike.
template <class T, class F>
std::pair<std::string, Lister> On(const char* name, F fields) {
    // The lambda is copied into the Lister, since the table lives on long after this call has
    // returned.
    return {name, [fields](const engine::Component& c) -> std::vector<Field> {
                // A component of another class gives an empty list instead of an error, so callers
                // can try each component against each line. A class derived from T matches as
                // well, and its inherited references are then reported under T's name.
                if (const auto* b = dynamic_cast<const T*>(&c)) return fields(*b);
                return {};
            }};
}

// The table of behaviours and their references, which both tests go through. To cover a new
// behaviour, add an On line here; the first test then also demands that the behaviour turns up in
// a scene, so a line for a class that is never created fails.
const std::vector<std::pair<std::string, Lister>>& Behaviours() {
    // Built at the first call and kept until the process ends, so the references that the loops
    // take into it stay valid.
    static const std::vector<std::pair<std::string, Lister>> table{
        On<PageMainGame>(
            "PageMainGame",
            [](const PageMainGame& b) {
                // References that are still pending stay in these lists, as textFindOpponents does
                // here. The second test learns from them that a pending entry is still unbound;
                // without its R the entry would look as if it had been bound. Some names, such as
                // containMainGame, are Modules fields too: those are two separate references,
                // reported as "PageMainGame.containMainGame" and "Modules::containMainGame".
                return std::vector<Field>{
                    // the page roots
                    R(containMainGame), R(containHeroConstruct), R(containAchievement), R(containShopItem),
                    R(containHighScore), R(containOpenBox),
                    // the menu
                    R(containUIMenu), R(textTotalSkis), R(textTotalKeys), R(textSkis), R(textKey),
                    R(parentSkis), R(parentKey), R(butShareVideo), R(imgRecordIcon), R(textTapToPlay),
                    R(textButMission), R(textButChallenge), R(textButTopRun), R(textButHero), R(textButShop),
                    R(textButOnline), R(textButApply), R(textButCancel), R(textButUpVideo),
                    R(textFindOpponents), R(textNoteGetFree),
                    // the run interface
                    R(containUIPlay), R(buttonPause), R(textCoinPlay), R(textScorePlay), R(textXPointPlay),
                    R(textHighScore), R(containMesItems), R(containButtonBuy), R(containEffectAddPoint),
                    R(panelShowEatItemsLeft), R(panelShowEatItemsRight), R(panelShowBuyItems),
                    R(panelEffectAddPoint), R(panelHighScoreNow), R(panelViewEnemy), R(panelGameGuide),
                    R(panelMissions), R(panelChallenge), R(panelBonus), R(panelCrackGlass), R(panelFakeCity),
                    R(panelBGEffectBonus), R(panelTextEffectBonus), R(panelTextEffectWinLose), R(parSpeedFly),
                    R(parReborn), R(parSkisCollider), R(parentResultOnline),
                    // the dialogs
                    R(mesSaveMeBox), R(mesPauseGame), R(mesCountTime), R(mesNotEnoughKey), R(mesSetting),
                    R(getSkisBox), R(getKeysBox), R(missionsBox), R(challengeBox), R(listLanguageBox),
                    R(rateBox), R(shareFBBox), R(inviteFBBox), R(networkBox), R(roomBox), R(findOpponentsBox),
                    R(bonusFirstBox), R(resultOnlineBox), R(textNeedKeys), R(textTotalKeySave),
                    R(textTitleBonusFirst), R(textContentBonusFirst), R(textButtonBonusFirst),
                    // the power-up models and the menu scene
                    R(itemShoeLeft), R(itemShoeRight), R(itemMagnet), R(itemRocket), R(itemCable),
                    R(enemyLeft), R(parentCam), R(policeCar), R(createEnemyLeft)};
            }),
        On<TerrainController>("TerrainController",
                              [](const TerrainController& b) {
                                  // A behaviour with only a few references gets its line like the
                                  // others: one unbound field here is reported in the same way as
                                  // one on a page with dozens.
                                  return std::vector<Field>{R(effectAvatar), R(containEffectAvatar)};
                              }),
        On<HighItemsController>("HighItemsController",
                                [](const HighItemsController& b) {
                                    // R needs no hint whether a member is a single reference or a
                                    // list of them, because overload resolution picks the right
                                    // Bound. For a list, an empty one already fails.
                                    return std::vector<Field>{R(listCoins), R(listItems), R(listParCoins),
                                                              R(listParEatCoins), R(listParEatItems)};
                                }),
        On<LoadController>(
            "LoadController",
            [](const LoadController& b) {
                // This table serves the look during loading as well as the later ones. A behaviour
                // that is not in the scene at one of those moments simply gives no fields then,
                // and is not reported.
                return std::vector<Field>{R(poolTerrains), R(poolOthers), R(imgProgress), R(effectPanel)};
            }),
        On<HeroController>("HeroController",
                           [](const HeroController& b) {
                               // The spelling "Idel" is the members' own. As R uses the same word
                               // as text and as code, a corrected spelling here would not compile
                               // unless the class changed with it.
                               return std::vector<Field>{R(pointShowHero), R(modelIdelStun), R(modelIdelWin),
                                                         R(modelIdelLose), R(aniHero),       R(pointCheckRay),
                                                         R(myCollider),    R(mySkis)};
                           }),
        On<EnemyController>("EnemyController",
                            [](const EnemyController& b) { return std::vector<Field>{R(aniEnemy)}; }),
        On<MessageSaveMe>("MessageSaveMe",
                          [](const MessageSaveMe& b) {
                              // textKey, like several other names, occurs in more than one class.
                              // Reports and pending entries carry the class in front, so
                              // "MessageSaveMe.textKey" and "PageShopItems.textKey" are kept
                              // apart.
                              return std::vector<Field>{R(textKey), R(totalTextKey), R(butShareVideo),
                                                        R(textSaveMe), R(textButUpVideo)};
                          }),
        On<MessagePauseGame>("MessagePauseGame",
                             [](const MessagePauseGame& b) {
                                 // butShareVideo and textButUpVideo are members of the main page
                                 // and of the save-me dialog too. Each class holds its own
                                 // reference, so binding one of them does nothing for the others
                                 // and all are asked.
                                 return std::vector<Field>{R(countTimeResume), R(effectCount),
                                                           R(butShareVideo),   R(textSetting),
                                                           R(textGoHome),      R(textButUpVideo)};
                             }),
        On<MessageTimeCount>("MessageTimeCount",
                             [](const MessageTimeCount& b) {
                                 return std::vector<Field>{R(effectTimeShow), R(textStartIn)};
                             }),
        On<MessageRate>("MessageRate",
                        [](const MessageRate& b) {
                            // The sharing and inviting dialogs further down list the same three
                            // names; a pending entry for one of these classes would not excuse the
                            // other two.
                            return std::vector<Field>{R(textTitle), R(textNote), R(textButton)};
                        }),
        On<PageHighScore>("PageHighScore",
                          [](const PageHighScore& b) {
                              return std::vector<Field>{R(textTitleHighScore), R(textTapToContinue)};
                          }),
        On<ButtonStatus>("ButtonStatus",
                         [](const ButtonStatus& b) { return std::vector<Field>{R(myBackground)}; }),
        On<CooldownOffer>("CooldownOffer",
                          [](const CooldownOffer& b) {
                              return std::vector<Field>{R(textTitle), R(textInfo), R(textStatus),
                                                        R(runProgress), R(textNumMenu)};
                          }),
        On<missions::DailyOfferDialog>("DailyOfferDialog",
                                       [](const missions::DailyOfferDialog& b) {
                                           // The class is in the missions namespace, but its name
                                           // in the table leaves that out, so a pending entry
                                           // would read "DailyOfferDialog.textNote".
                                           return std::vector<Field>{
                                               R(messageBox),    R(parentContent),  R(imageButApplyCancel),
                                               R(textTitle),     R(textInfo),       R(textNote),
                                               R(textNoContent), R(textApplyCancel)};
                                       }),
        On<MissionsController>(
            "MissionsController",
            [](const MissionsController& b) {
                return std::vector<Field>{R(iconRequire), R(iconResult), R(numRequire), R(numResult)};
            }),
        On<PageShopItems>("PageShopItems",
                          [](const PageShopItems& b) {
                              // The tab captions come in pairs, A and B. Both B faces are in the
                              // pending list while the A faces are not, so textBuyItemA and
                              // textUpgradeA have to be bound.
                              return std::vector<Field>{R(textCoin),         R(textKey),
                                                        R(textHighScore),    R(panelBuyItem),
                                                        R(panelUpgrades),    R(listSingleItems),
                                                        R(listUpgrades),     R(textBuyItemA),
                                                        R(textBuyItemB),     R(textUpgradeA),
                                                        R(textUpgradeB),     R(textSingleUse),
                                                        R(textPlay),         R(textBuy),
                                                        R(textHoverboard),   R(textHoverboardNote),
                                                        R(textChestBox),     R(textChestBoxNote),
                                                        R(textHeadStart),    R(textHeadStartNote),
                                                        R(textScoreBooster), R(textScoreBoosterNote),
                                                        R(textJetpack),      R(textJetpackNote),
                                                        R(textSuperSneaker), R(textSuperSneakerNote),
                                                        R(textMagnet),       R(textMagnetNote),
                                                        R(textMultiplier),   R(textMultiplierNote),
                                                        R(textHoverbike),    R(textHoverbikeNote),
                                                        R(textHoverboardU),  R(textHoverboardUNote)};
                          }),
        On<PageConstructHero>(
            "PageConstructHero",
            [](const PageConstructHero& b) {
                // As in the shop, only the two B captions of the tabs are pending; textCharactersA
                // and textHoverboardA have to be bound.
                return std::vector<Field>{
                    R(textKey),         R(textCoin),        R(textHighScore),   R(panelBuyHero),
                    R(panelBuySkis),    R(textValueHero),   R(textValueSkis),   R(textNoteHero),
                    R(textNoteSkis),    R(contentHero),     R(contentSkis),     R(itemTempHero),
                    R(itemTempSkis),    R(iconHeroSale),    R(iconSkisSale),    R(textCharactersA),
                    R(textCharactersB), R(textHoverboardA), R(textHoverboardB), R(textPlay)};
            }),
        On<PageOpenMysteryBox>("PageOpenMysteryBox",
                               [](const PageOpenMysteryBox& b) {
                                   return std::vector<Field>{
                                       R(listItemBonus), R(containItemBonus), R(mysteryBox),
                                       R(effectAura),    R(effectExplosion),  R(containBox),
                                       R(textKey),       R(textCoin),         R(textBox),
                                       R(textStatus),    R(textTitleItem),    R(textNoteItem)};
                               }),
        On<PageAchievement>("PageAchievement",
                            [](const PageAchievement& b) {
                                // Of this long list only textNoName is pending. The references of
                                // the four boards, the login panel and the loading panels are
                                // asked for whether or not the test has opened the page.
                                return std::vector<Field>{R(textKey),
                                                          R(textCoin),
                                                          R(textHighScore),
                                                          R(textHighCoin),
                                                          R(fbAvatar),
                                                          R(fbName),
                                                          R(fbScore),
                                                          R(fbIndex),
                                                          R(doubleCoin),
                                                          R(listTempCountry),
                                                          R(listTempWorld),
                                                          R(listTempMultiplayer),
                                                          R(parentListFriend),
                                                          R(parentListCountry),
                                                          R(parentListWorld),
                                                          R(parentListMultiplayer),
                                                          R(panelFBLogin),
                                                          R(panelLoadingA),
                                                          R(panelLoadingB),
                                                          R(panelLoadingC),
                                                          R(panelLoadingD),
                                                          R(textPlay),
                                                          R(textScore),
                                                          R(textDoubleCoin),
                                                          R(textNoName),
                                                          R(textTopFriendA),
                                                          R(textTopCountryA),
                                                          R(textTopWorldA),
                                                          R(textTopMultiplayerA),
                                                          R(textLoginFB),
                                                          R(textNoteBonus),
                                                          R(textLoadingA),
                                                          R(textLoadingB),
                                                          R(textLoadingC),
                                                          R(textLoadingD)};
                            }),
        On<MessageSetting>("MessageSetting",
                           [](const MessageSetting& b) {
                               // The values, the slider and the captions are asked for without
                               // opening the dialog: it has to be wired by the time the menu is
                               // up, not at the first click.
                               return std::vector<Field>{R(valueLanguage),
                                                         R(valueVolumeBG),
                                                         R(valueVolumeAT),
                                                         R(valueReducedEffect),
                                                         R(valueCountryEnemy),
                                                         R(valueCurvedWorld),
                                                         R(iconFlag),
                                                         R(sliderSensitivity),
                                                         R(listLanguages),
                                                         R(curvedWorld),
                                                         R(textTitle),
                                                         R(textLanguage),
                                                         R(textBGMusic),
                                                         R(textAGMusic),
                                                         R(textLevelEffect),
                                                         R(textSensitivity),
                                                         R(textCompetitor),
                                                         R(textCurvedWorld),
                                                         R(textButtonPrivacyPolicy),
                                                         R(textButtonQuitGame)};
                           }),
        On<MessageListLanguage>("MessageListLanguage",
                                [](const MessageListLanguage& b) {
                                    return std::vector<Field>{R(textTitle), R(listContent)};
                                }),
        On<RunEffectViewEnemy>(
            "RunEffectViewEnemy",
            [](const RunEffectViewEnemy& b) {
                return std::vector<Field>{R(textMessage), R(avatarEnemy), R(imageCheck), R(imageLoading)};
            }),
        On<NetworkMagnager>("NetworkMagnager",
                            [](const NetworkMagnager& b) {
                                // The class is spelled "NetworkMagnager" and the Modules field
                                // that IsReferenceField names is "networkManager". They are
                                // checked by different ways, this one as a behaviour's line and
                                // that one by its text, so neither spelling can stand in for the
                                // other.
                                return std::vector<Field>{R(messageFindBox), R(tranSyncServer),
                                                          R(tranSyncClient), R(imageShowLive),
                                                          R(cameraRender)};
                            }),
        On<MessageFindOpponent>(
            "MessageFindOpponent",
            [](const MessageFindOpponent& b) {
                return std::vector<Field>{R(myAvatar), R(enemyAvatar), R(iconLoading), R(numLoading)};
            }),
        On<MessageShareFB>("MessageShareFB",
                           [](const MessageShareFB& b) {
                               return std::vector<Field>{R(textTitle), R(textNote), R(textButton)};
                           }),
        On<MessageInviteFB>("MessageInviteFB",
                            [](const MessageInviteFB& b) {
                                return std::vector<Field>{R(textTitle), R(textNote), R(textButton)};
                            }),
    };
    // Handed out by constant reference: callers loop over the one table and cannot change it for
    // each other.
    return table;
}

#undef R

// Depth first, each parent before its children, starting with the object passed in. It does not
// ask whether an object is active, so hidden panels among the children are visited too. The
// visitors in this file only read, which keeps the lists of children still while the loops run
// over them.
void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (GameObject* child : object.transform().children())
        Walk(*child, visit);
}

// The Modules fields that hold scene references, resources and platform services: from the first
// page root to the last sound clip, the two persistent controllers and the platform hooks.
bool IsReferenceField(std::string_view name) {
    // These four are accepted by name, wherever they stand in the order of the Modules fields. The
    // views point at string literals, which live as long as the program.
    static const std::set<std::string_view> others{"facebookController", "networkManager", "overlapSphere",
                                                   "httpClient"};
    if (others.count(name)) return true;
    // The rest is decided by position, so the order of ModulesFieldNames matters. A field added
    // between containMainGame and audioPoFar is checked without any change here; one added outside
    // that range has to go into the set above.
    const std::vector<std::string_view> names = ModulesFieldNames();
    const auto first = std::find(names.begin(), names.end(), "containMainGame");
    const auto last = std::find(names.begin(), names.end(), "audioPoFar");
    const auto at = std::find(names.begin(), names.end(), name);
    // Both ends belong to the range. With five names, the first end at index 1 and the last at 3,
    // index 2 is a reference and index 4 is not; an unknown name gives the end position, 5, and is
    // refused as well. If either end's name were gone from the list, only the four names above
    // would still count.
    return first != names.end() && last != names.end() && at >= first && at <= last;
}

// Modules fields are read as text here, so "unbound" is told from the words. The rule is the same
// as Bound's for lists: nothing at all, or a single missing element, makes the whole field
// unbound.
bool ReadsUnbound(const std::string& text) {
    if (text.empty() || text == "absent") return true;
    // Parts are compared whole. A list of three with "absent" in the middle is unbound, while an
    // object whose name merely contains that word is not mistaken for a gap.
    const std::vector<std::string> parts = ListText::Split(text);
    return std::find(parts.begin(), parts.end(), "absent") != parts.end();
}

// Boots a headless game of its own for each test and brings it to the menu, taking one look at the
// loading scene on the way. Unbound is the look itself; it reads the engine's current world, so
// what it answers depends on how many frames have been stepped before the call.
class SceneReferences : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.headless = true;
        options.dataDir = data.str();
        // A fixed seed, so that both tests and repeated runs start their games from the same
        // number.
        options.seed = 4;
        host = std::make_unique<app::GameHost>(options);
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can use
        // `host` and the scene without asking again.
        ASSERT_TRUE(host->Boot(error)) << error;
        host->Step(1.0f / 60);
        // Taken now and only asserted in the test, because after the wait below the game is no
        // longer at this point. The kinds of behaviour met here already go into `seen`.
        onLoading = Unbound(seen, false);  // the loading scene's own references
        Wait(7);                           // the loading scene builds the pools, then the menu settles
    }
    // Ends the game while the rest of the fixture still exists, above all its data directory.
    void TearDown() override { host.reset(); }

    // Counts game time, not wall time: each step is a sixtieth of a second however fast the
    // machine gets through it.
    void Wait(float seconds) {
        // The added half rounds to the nearest frame, where a plain cast would cut: a product of
        // 20.99 gives 21 steps, not 20. Seven seconds are 420 steps.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
            host->Step(1.0f / 60);
    }

    // Every unbound reference not in the pending list, and every kind of behaviour seen. Modules
    // takes its references when the main scene starts, so the loading scene is asked only about
    // its behaviours.
    std::vector<std::string> Unbound(std::set<std::string>& seen, bool modules = true) {
        // One line of text for each finding, ready to be printed by the test; an empty result
        // means that everything outside the pending list is bound.
        std::vector<std::string> unbound;
        for (std::string_view name : ModulesFieldNames()) {
            // Leaves before the first field when only the behaviours are wanted.
            if (!modules) break;
            // Modules also holds plain values, such as the guide's "NO", which are no references
            // and could rightly be empty.
            if (!IsReferenceField(name)) continue;
            std::string text;
            GetModulesField(name, text);
            // The pending list is keyed by std::string, so the view has to be turned into one for
            // the lookup. The text that was read goes into the message, to show a partly bound
            // list as it stands.
            if (ReadsUnbound(text) && !kPending.count(std::string(name)))
                unbound.push_back("Modules::" + std::string(name) + " reads '" + text + "'");
        }
        // Keeps the findings to one line per class and field: if twenty objects carry the same
        // behaviour with the same gap, only the first one met is named. It is made anew in each
        // call, so a gap that lasts is reported on the menu and again in the run.
        std::set<std::string> reported;
        for (GameObject* root : engine::World::Current().rootObjects())
            Walk(*root, [&](GameObject& object) {
                // Each component is tried against each line of the table. Where the class does not
                // match, the list is empty and the innermost loop does nothing.
                for (const auto& component : object.components())
                    for (const auto& [kind, list] : Behaviours())
                        for (const Field& field : list(*component)) {
                            // Reached only if the class matched and has fields. It stands before
                            // the test for bound, so a behaviour whose references are all bound or
                            // all pending still counts as seen.
                            seen.insert(kind);
                            const std::string name = kind + "." + field.name;
                            // The insertion comes last on purpose: it has a side effect, and &&
                            // reaches it only for a name that is unbound and not pending. Its
                            // `second` is true the first time a name goes in.
                            if (!field.bound && !kPending.count(name) && reported.insert(name).second)
                                unbound.push_back(name + " on '" + object.name + "'");
                        }
            });
        return unbound;
    }

    // Declared before `host`, so it is destroyed after it: the directory outlives the game that
    // was given it.
    TempDataDir data;
    std::unique_ptr<app::GameHost> host;
    // Only ever added to. The looks during loading, on the menu and in the run put their kinds
    // together here, so a behaviour needs to exist at just one of those moments.
    std::set<std::string> seen;
    std::vector<std::string> onLoading;
};

// The three looks are checked with EXPECT, so a gap on the menu does not hide what is missing in
// the run. ASSERT is kept for the steps without which a later look would not be at the moment its
// message names.
TEST_F(SceneReferences, EveryReferenceIsBoundWhileLoadingOnTheMenuAndInARun) {
    EXPECT_TRUE(onLoading.empty()) << "unbound while loading:\n  " << ListText::Join(onLoading);
    // Seven seconds must have been enough to reach the menu; otherwise the next look would call
    // some other state "the menu".
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    const std::vector<std::string> onMenu = Unbound(seen);
    EXPECT_TRUE(onMenu.empty()) << "unbound on the menu:\n  " << ListText::Join(onMenu);

    // Has to be set before play is clicked, so that the run starts without the guide.
    Modules::gameGuide = "NO";
    ASSERT_TRUE(PageMainGame::Current());
    PageMainGame::Current()->ClickPlayGame(true);
    // Waits at most 600 frames, ten seconds of game time, and stops at the first frame in play.
    // The loop ends in the same way when time runs out, so the ASSERT after it tells the two
    // apart.
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i)
        host->Step(1.0f / 60);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    const std::vector<std::string> inRun = Unbound(seen);
    EXPECT_TRUE(inRun.empty()) << "unbound in a run:\n  " << ListText::Join(inRun);

    // Every behaviour of the table exists in the game, so none of its lines checks nothing.
    for (const auto& [kind, list] : Behaviours())
        EXPECT_TRUE(seen.count(kind)) << "no " << kind << " in the scene";
}

// The pending list names only what is still unbound: an entry whose reference is now bound is
// taken out.
TEST_F(SceneReferences, ThePendingListHoldsOnlyWhatIsStillUnbound) {
    // Gathered without asking the pending list, unlike Unbound. Between them the two tests hold
    // the list exact: an unbound reference that is not on it fails the first, and an entry that is
    // bound by now fails this one.
    std::set<std::string> stillUnbound;
    for (std::string_view name : ModulesFieldNames()) {
        std::string text;
        GetModulesField(name, text);
        // The filter matters here too: a plain Modules value that happens to be empty must not
        // pass for an unbound reference.
        if (IsReferenceField(name) && ReadsUnbound(text)) stillUnbound.insert(std::string(name));
    }
    // Only the menu is looked at, so a reference that gets bound later, in a run, would still
    // count as unbound. Where several objects carry the same behaviour, one gap among them is
    // enough to keep the entry.
    for (GameObject* root : engine::World::Current().rootObjects())
        Walk(*root, [&](GameObject& object) {
            for (const auto& component : object.components())
                for (const auto& [kind, list] : Behaviours())
                    for (const Field& field : list(*component))
                        if (!field.bound) stillUnbound.insert(kind + "." + field.name);
        });
    // The names must agree to the letter with what was gathered above: the bare name for Modules,
    // "Class.field" for a behaviour. An entry that matches no listed field fails here as well, so
    // when a field is renamed or its R is dropped, its entry has to follow.
    for (const auto& [name, why] : kPending)
        EXPECT_TRUE(stillUnbound.count(name))
            << name << " is bound now (" << why << "): take it off the list";
}

}  // namespace
