// Modules: the one static holder of everything more than one behaviour reads, and the shared
// operations on it.
//
//   fields   1 saved totals and progress   2 limits and tuning   3 the current run
//            4 power-up flags   5 settings   6 resume point   7 social network
//            8 server addresses   9 missions and challenge   10 two-player race
//            11 scene references   12 shared resources   13 hooks into the platform
//   methods  the run lifecycle (Modules.cpp), the scene helpers (SceneHelpers.cpp), the saved
//            record (persistence/ModulesSavedRecord.cpp)
//
// Every behaviour reads and writes the fields directly. The values below are the ones the
// program starts with; ResetGame restores the run group and LoadDataSave replaces the saved
// groups. Main thread only: nothing here is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEnums.h"
#include "core/SceneParts.h"
#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "platform/device/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace net {
class HttpClient;
}
namespace social {
struct Result;
}
class ButtonStatus;

class Modules {
public:
    Modules() = delete;

    // The game's own score server on loopback; the front end points it elsewhere with
    // SetServerBase / SetIconServerBase.
    static constexpr std::string_view defaultServerBase = "http://127.0.0.1:8081/";

    // ---- 1. Saved totals and progress (read by LoadDataSave, each written by its Save method) ----
    static inline int versionCode =
        2;  // layout of the saved record; a different stored one drops the resume point
    static inline int totalKey = 10;
    static inline int totalCoin = 0;
    static inline float totalScore = 100;  // best score; a run must beat it strictly
    static inline int totalSkis = 5;
    static inline int totalScoreBooster = 0;
    static inline int totalHeadStart = 0;
    static inline int levelUpgradePower = 0;
    static inline int levelUpgradeMagnet = 0;
    static inline int levelUpgradeRocket = 0;
    static inline int levelUpgradeXPoint = 0;
    static inline int levelUpgradeCable = 0;
    static inline int levelUpgradeSkis = 0;
    static inline std::string codeHeroUse = "001";
    static inline std::string codeSkisUse = "001";
    static inline std::vector<std::string> listHeroUnlock{"001"};
    static inline std::vector<std::string> listSkisUnlock{"001"};
    static inline std::string bonusFacebook = "No";
    static inline int coinMaxInvite = 5000;
    static inline int clickRate = 0;
    static inline std::string gameGuide = "YES";
    static inline int bonusFirst = 0;
    static inline int bonusWin = 0;
    static inline int totalWin = 0;
    static inline int totalUseGame = 0;

    // ---- 2. Limits and tuning (constant while the game runs) ----
    static inline int maxLevelItem = 10;
    static inline float timeAddPerLevel = 3;
    static inline engine::Vec2 timeUsePower{5, 10};
    static inline engine::Vec2 timeUseMagnet{5, 10};
    static inline engine::Vec2 timeUseRocket{5, 10};
    static inline engine::Vec2 timeUseXPoint{5, 10};
    static inline engine::Vec2 timeUseCable{5, 10};
    static inline engine::Vec2 timeUseSkis{10, 12};
    static inline engine::Vec2 KTCScenes{480, 800};  // reference screen size for touch distances
    static inline int maxHoverboard = 9999;
    static inline int maxHeadstart = 10;
    static inline int maxScorebooster = 7;
    static inline float maxSpeedGame = 1.5f;
    static inline float maxSpeedAni = 1.75f;
    static inline float moreSpeedAni = 0;
    static inline float speedAddUseRocket = 2;
    static inline float speedSlowCollider = 0;
    static inline int timeFarEnemy = 5;
    static inline float rangeReborn = 100;  // times speedGame: the clearing around a revived hero
    static inline float rangeRunObj = 100;
    static inline float rangeShowCoin = 50;
    static inline float rangeTakeOff = 30;
    static inline float rangeHireBack = 10;
    static inline float timeShowChest = 1.5f;
    static inline engine::Vec2 numberSkisBonus{1, 3};  // rewarded video: [x, y) hoverboards
    static inline engine::Vec2 numberKeyBonus{1, 2};   // rewarded video: [x, y) keys
    static inline int timeShowInterstitial = 2;
    static inline int coinBonusInvite = 300;
    static inline float maxPitchCoin = 0.95f;
    static inline float minPitchCoin = 0.75f;
    static inline float numChangePith = 0.04f;
    static inline float requestTime = 0.1f;
    static inline float maxTime = 10;
    static inline std::string itemBonusViewAds =
        "Skis";  // "Skis" or "Key": what the next rewarded video pays
    static inline std::string codeSkisReward = "002";
    static inline std::string codeHeroReward = "002";
    static inline engine::Color colorListLine{0.9215686f, 0.9215686f, 0.9215686f,
                                              1};  // tint of odd ranking rows

    // ---- 3. The current run (ResetGame puts these back) ----
    static inline StatusGame statusGame = StatusGame::menu;
    static inline float speedGame = 0.78f;
    static inline float speedAddMoreUse = 1;
    static inline int coinPlayer = 0;
    static inline float scorePlayer = 0;
    static inline int xPointPlayer = 1;
    static inline int numberXpoint = 1;
    static inline int timeSaveMe = 0;  // revivals this run; the next costs 2^timeSaveMe keys
    static inline int totalMysteryBox = 0;
    static inline float totalScoreNow = 0;
    static inline int distanceEnemy = 1;  // chaser: 2 far, 1 near, 0 caught
    static inline bool startBonusRoad = false;
    static inline bool runAffterDownBonus = false;
    static inline bool runGameOverEffect = false;
    static inline bool getPointFirst = false;
    static inline bool showScorePlay = false;
    static inline bool autoTapPlay = false;
    static inline std::string nextPageOpenBox = "ShowAchievement";
    static inline int stepGuide = 0;
    static inline float pitchCoin = 0.95f;
    static inline float oldTime = 0;
    static inline float oldTimePlayCoin = 0;
    static inline int oldTypeMessage = 2;
    static inline int runTimeShowInterstitial = 0;
    static inline bool allowUseHoverbike = true;

    // ---- 4. Power-up flags (true while the power-up acts on the hero) ----
    static inline bool useSkis = false;
    static inline bool usePower = false;
    static inline bool useMagnet = false;
    static inline bool useRocket = false;
    static inline bool useJumper = false;
    static inline bool useXPoint = false;
    static inline bool useCable = false;
    static inline bool useBonus = false;

    // ---- 5. Settings (saved; edited in the settings dialog) ----
    static inline int indexLanguage = 0;
    static inline int autoCheckLang = 1;  // 1: take the device language at the next load
    static inline int volumeBackground = 1;
    static inline int volumeAction = 1;
    static inline int reducedEffect = 0;  // 0 high, 1 medium, 2 low
    static inline int skyEffect = 0;
    static inline int valueSensitivity = 60;
    static inline int countryEnemy = 1;  // 1: rivals from the country board, 0: from friends
    static inline int curvedWorld = 1;
    // Accessibility: less motion (-1 as the desktop asks, 0 off, 1 on) and the sound cues shown
    // on screen (1 on). The desktop controls' keys are saved with them (input::CurrentKeys()).
    static inline int reducedMotion = -1;
    static inline int showSoundCues = 0;
    // The desktop asks its programs for less animation (read at start-up; a window only).
    static inline bool desktopReducedMotion = false;
    static bool ReducedMotion() {
        return reducedMotion == 1 || (reducedMotion == -1 && desktopReducedMotion);
    }
    static inline int largeText = 0;  // 1: the interface's text drawn a quarter larger
    static constexpr float kLargeTextScale = 1.25f;

    // ---- 6. Resume point: where the next run and the menu continue ----
    static inline int indexTypeTerrain = 0;
    static inline int indexRunTerrain = 0;
    static inline float pointRunTerrain = 0;
    static inline float pointHeroTerrain = 0;
    static inline std::string listCodeTerrain;

    // ---- 7. Social network ----
    static inline engine::Ref<engine::GameObject> facebookController;
    static inline std::string fbID = "Null";
    static inline std::string fbName = "Null";
    static inline std::string fbLinkAvatar = "Null";
    static inline ui::SpritePtr fbMyAvatar;
    static inline ui::SpritePtr fbEnemyAvatar;
    static inline std::vector<std::string> fbAvatarEnemy;  // the rival stack: the last entry is next
    static inline std::vector<std::string> fbNameEnemy;
    static inline std::vector<float> fbHighScore;

    // ---- 8. Server and sharing addresses (SetServerBase, SetIconServerBase) ----
    static inline std::string linkPost = std::string(defaultServerBase) + "PostScoreKV.php";
    static inline std::string linkGet = std::string(defaultServerBase) + "GetScoreKV.php";
    static inline std::string linkGetCountry = std::string(defaultServerBase) + "GetScoreCountryKV.php";
    static inline std::string linkGetDataMultiplayer =
        std::string(defaultServerBase) + "GetDataMultiplayerKV.php";
    static inline std::string linkGetMissions = std::string(defaultServerBase) + "GetMissions.php";
    static inline std::string linkGetChallenge = std::string(defaultServerBase) + "GetChallenge.php";
    static inline std::string linkIconGame =
        std::string(defaultServerBase) + "Others/Icons/IconKestrovan.png";
    static inline std::string linkChange = std::string(defaultServerBase) + "Others/ChangeLink.php";
    static inline std::string linkStoreGame = "?index=0";

    // ---- 9. Missions and challenge ----
    static inline bool newMissions = false;
    static inline bool newChallenge = false;
    static inline bool autoGetMissions = true;
    static inline bool autoGetChallenge = true;
    static inline std::string dataMissionsUse;
    static inline std::string dataChallengeUse;
    static inline std::string dataMissionsNew;
    static inline std::string dataChallengeNew;
    static inline std::string dataMissionsOld;
    static inline std::string dataChallengeOld;
    static inline int indexItemMissions = 0;
    static inline int totalItemMissions = 0;
    static inline int runItemMissions = 0;
    static inline int indexBonusMissions = 0;
    static inline int totalBonusMissions = 0;
    static inline std::vector<std::string> listTextRequire;
    static inline std::vector<std::string> listTextColect;
    static inline int indexBonusChallenge = 0;
    static inline int totalBonusChallenge = 0;
    static inline std::vector<ListMissionsClass> listMissions;
    static inline std::vector<ListChallengeClass> listChallenge;

    // ---- 10. Two-player race ----
    static inline std::string namePlayOnline;
    static inline std::string nameRoomOnline;
    static inline std::vector<std::string> listNamePlayer;
    static inline bool startViewOnline = false;
    static inline engine::Ref<engine::GameObject> networkManager;
    static inline int winNow = 0;
    static inline int loseNow = 0;
    static inline int failNow = 0;

    // ---- 11. Scene references, bound when the main scene starts ----
    // The groups the main scene's builders return, taken whole by BindSceneParts; each reference
    // the game reaches by its own name below is a name for a member of one of them.
    static inline PageRootParts pageRoots;
    static inline HeroItemParts heroItems;
    static inline RunInterfaceParts runInterface;
    static inline PageDialogParts pageDialogs;
    static void BindSceneParts(const PageRootParts& roots, const HeroItemParts& items,
                               const RunInterfaceParts& run, const PageDialogParts& dialogs);
    static inline engine::Ref<engine::GameObject>& containMainGame = pageRoots.containMainGame;
    static inline engine::Ref<engine::GameObject>& containHeroConstruct = pageRoots.containHeroConstruct;
    static inline engine::Ref<engine::GameObject>& containAchievement = pageRoots.containAchievement;
    static inline engine::Ref<engine::GameObject>& containShopItem = pageRoots.containShopItem;
    static inline engine::Ref<engine::GameObject>& containHighScore = pageRoots.containHighScore;
    static inline engine::Ref<engine::GameObject>& containOpenBox = pageRoots.containOpenBox;
    static inline engine::Ref<engine::GameObject> listResources;
    static inline engine::Ref<engine::GameObject> poolTerrains;
    static inline engine::Ref<engine::GameObject> poolOthers;
    static inline engine::Ref<engine::GameObject> mainCharacter;
    // The chaser of the menu and the run, made by the main page with the hero.
    static inline engine::Ref<engine::GameObject> createEnemyLeft;
    static inline engine::Ref<engine::GameObject>& itemShoeLeft = heroItems.itemShoeLeft;
    static inline engine::Ref<engine::GameObject>& itemShoeRight = heroItems.itemShoeRight;
    static inline engine::Ref<engine::GameObject>& itemMagnet = heroItems.itemMagnet;
    static inline engine::Ref<engine::GameObject>& itemRocket = heroItems.itemRocket;
    static inline engine::Ref<engine::GameObject>& itemCable = heroItems.itemCable;
    static inline engine::Ref<ui::Label>& textCoinPlay = runInterface.textCoinPlay;
    static inline engine::Ref<ui::Label>& textScorePlay = runInterface.textScorePlay;
    static inline engine::Ref<ui::Label>& textXPointPlay = runInterface.textXPointPlay;
    static inline engine::Ref<ui::Label>& textHighScore = runInterface.textHighScore;
    static inline engine::Ref<engine::GameObject>& panelShowEatItemsLeft = runInterface.panelShowEatItemsLeft;
    static inline engine::Ref<engine::GameObject>& panelShowEatItemsRight =
        runInterface.panelShowEatItemsRight;
    static inline engine::Ref<engine::GameObject>& panelEffectAddPoint = runInterface.panelEffectAddPoint;
    static inline engine::Ref<engine::GameObject>& panelHighScoreNow = runInterface.panelHighScoreNow;
    static inline engine::Ref<engine::GameObject>& panelViewEnemy = runInterface.panelViewEnemy;
    static inline engine::Ref<engine::GameObject>& panelGameGuide = runInterface.panelGameGuide;
    static inline engine::Ref<engine::GameObject>& panelMissions = runInterface.panelMissions;
    static inline engine::Ref<engine::GameObject>& panelChallenge = runInterface.panelChallenge;
    static inline engine::Ref<engine::GameObject>& panelBonus = runInterface.panelBonus;
    static inline engine::Ref<engine::GameObject>& panelCrackGlass = runInterface.panelCrackGlass;
    static inline engine::Ref<engine::GameObject>& panelFakeCity = runInterface.panelFakeCity;
    static inline engine::Ref<engine::GameObject>& containMesItems = runInterface.containMesItems;
    static inline engine::Ref<engine::GameObject>& containButtonBuy = runInterface.containButtonBuy;
    static inline engine::Ref<engine::GameObject>& containEffectAddPoint = runInterface.containEffectAddPoint;
    static inline engine::Ref<engine::GameObject>& mesSaveMeBox = pageDialogs.mesSaveMeBox;
    static inline engine::Ref<engine::GameObject>& mesNotEnoughKey = pageDialogs.mesNotEnoughKey;
    static inline engine::Ref<engine::GameObject>& bonusFirstBox = pageDialogs.bonusFirstBox;
    static inline engine::Ref<engine::GameObject>& resultOnlineBox = pageDialogs.resultOnlineBox;
    static inline engine::Ref<engine::GameObject>& parentResultOnline = runInterface.parentResultOnline;
    static inline engine::Ref<engine::GameObject>& panelBGEffectBonus = runInterface.panelBGEffectBonus;
    static inline engine::Ref<engine::GameObject>& panelTextEffectBonus = runInterface.panelTextEffectBonus;
    static inline engine::Ref<engine::GameObject>& panelTextEffectWinLose =
        runInterface.panelTextEffectWinLose;
    static inline engine::Ref<engine::GameObject>& parReborn = runInterface.parReborn;
    static inline engine::Ref<engine::GameObject>& parSkisCollider = runInterface.parSkisCollider;
    static inline engine::Ref<engine::GameObject>& parSpeedFly = runInterface.parSpeedFly;
    static inline engine::Ref<ui::Label> textDebug;

    // ---- 12. Shared resources, bound from the resource holder ----
    static inline std::vector<engine::Ref<engine::GameObject>> listHeroUse;
    static inline std::vector<engine::Ref<engine::GameObject>> listSkisUse;
    // Power-up icons: hoverboard, sneakers, magnet, jetpack, multiplier, hoverbike.
    static inline std::vector<ui::SpritePtr> listIconItem;
    static inline std::vector<ui::SpritePtr> listIconBonus;
    static inline ui::SpritePtr iconHeadStart;
    static inline ui::SpritePtr iconScoreBooster;
    static inline ui::SpritePtr iconAvatarNull;
    static inline std::vector<engine::Ref<audio::AudioSource>> audioSource;
    static inline audio::ClipPtr audioBackgrond;
    static inline audio::ClipPtr audioRoadBonus;
    static inline audio::ClipPtr audioButton;
    static inline audio::ClipPtr audioTapPlay;
    static inline audio::ClipPtr audioOpenBox;
    static inline audio::ClipPtr audioSwipeMove;
    static inline audio::ClipPtr audioSwipeUp;
    static inline audio::ClipPtr audioSwipeDown;
    static inline audio::ClipPtr audioUpSkis;
    static inline audio::ClipPtr audioCollider;
    static inline audio::ClipPtr audioColliderDie;
    static inline audio::ClipPtr audioSurprise;
    static inline audio::ClipPtr audioShowMessage;
    static inline audio::ClipPtr audioRocket;
    static inline audio::ClipPtr audioCable;
    static inline audio::ClipPtr audioTrapoline;
    static inline audio::ClipPtr audioBrokenGlass;
    static inline audio::ClipPtr audioParReborn;
    static inline audio::ClipPtr audioParColSkis;
    static inline audio::ClipPtr audioBonusText;
    static inline audio::ClipPtr audioEatBonusBox;
    static inline audio::ClipPtr audioPoStart;
    static inline audio::ClipPtr audioPoNear;
    static inline audio::ClipPtr audioPoFar;

    // ---- 13. Hooks into the platform ----
    // Every collider's object within the radius of the point; the physics layer sets it. While
    // it is empty a revival clears nothing.
    static inline std::function<std::vector<engine::GameObject*>(engine::Vec3, float)> overlapSphere;
    // Told when a run ends, before its coins are banked (the autopilot and replays count runs).
    static inline std::function<void()> onGameOver;
    // Shows an interstitial ad; the advertising layer sets it while it exists and clears it when
    // it goes. While it is empty the loading scene goes on without an ad.
    static inline std::function<void()> showInterstitial;
    // The game's one HTTP client, polled once a frame by the front end (tests set a fake and
    // poll it themselves). While it is null every request fails at once: the game plays on
    // without its server.
    static inline net::HttpClient* httpClient = nullptr;

    // ---- Run lifecycle ----
    static void ResetGame();
    static void RebornGame();
    // Spends 2^timeSaveMe keys to revive the hero; false, with nothing changed, when short.
    static bool HandleReborn();
    static void HandleGameOver();
    static void ShowBonusFirst();
    static void CheckShowAds();
    static void UpdateIndexRunTerrain();
    static engine::Vec2 GetTimeItemUse(TypeItems codeItem);
    static int SecondsToTimePerFrame(int seconds);
    // Decimal text as the record stores it: "007" is 7, "" is 0, a leading "-" negates ("-5" is
    // -5). Past the sign any character counts by its code like a digit, as it always has. Text
    // beyond the int range reads as INT_MAX or INT_MIN: a clamped total loses the least.
    static int IntParseFast(std::string_view value);
    static void RewardKeysSkis();
    static void SetAllowHoverbike(bool valueSet);

    // The keys the next revival costs, 2^timeSaveMe. Wide enough that no doubling wraps: from
    // the 32nd revival on no int count of keys can pay it.
    static std::int64_t KeyCostSaveMe();

    // The mission and the challenge word (defined with the missions feature): the strings in
    // use read into their counters at every run reset, the in-run progress panels, and the
    // reward shared with the bonus boxes (kind 0 coins, 1 keys, 2 hoverboards, 3 head starts,
    // 4 score boosters; any other kind is shown and grants nothing). `pointShow` is unused.
    static void ResetMissions();
    static void ResetChallenge();
    static void UpdateValueMissions();
    static void UpdateValueChallenge();
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                       engine::Vec3 pointShow = {});

    // ---- Scene helpers (SceneHelpers.cpp; the short sounds in Modules.cpp) ----
    // A short sound on the first idle channel of audioSource (else the first channel). Coin
    // sounds closer than 0.1 s are dropped, and coins less than 0.5 s apart climb in pitch from
    // minPitchCoin by numChangePith up to maxPitchCoin. Nothing plays while volumeAction is 0.
    static void PlayAudioClipFree(const audio::ClipPtr& audio, bool typeCoin);
    // Music: loops `audio` on the sound channel of `tran` (added when it has none) at
    // volumeBackground.
    static void PlayAudioClipLoop(const audio::ClipPtr& audio, const engine::Ref<engine::GameObject>& tran);
    // Puts a copy of the model `itemAdd`, named `nameItem`, on the hero's bone that the model's
    // placement for `codeBody` names. Null when the model, the placement or the bone is missing.
    static engine::GameObject* SetModelUseItem(const engine::Ref<engine::GameObject>& tran,
                                               std::string_view codeBody,
                                               const engine::Ref<engine::GameObject>& itemAdd,
                                               std::string_view nameItem, bool autoScale);
    static void RemoveModelUseItem(const engine::Ref<engine::GameObject>& tran, std::string_view nameItem);
    // Hides the model and returns it, or null when there is none.
    static engine::GameObject* HideModelUseItem(const engine::Ref<engine::GameObject>& tran,
                                                std::string_view nameItem);
    // Depth-first through the descendants in child order; `obj` itself is not tested.
    static engine::GameObject* GetChildGameObject(const engine::Ref<engine::GameObject>& obj,
                                                  std::string_view name);
    // An unknown layer name changes nothing.
    static void SetLayer(const engine::Ref<engine::GameObject>& parent, std::string_view layerName,
                         bool includeChildren);
    // The floating "+N" notice at `location` under `parent`, gone after `timeDestroy` seconds; a
    // loss reads "-N". With an icon, the notice shows what was counted (the menu's counters).
    static void ShowPanelEffectAddPoint(int pointAdd, engine::Vec3 location,
                                        const engine::Ref<engine::GameObject>& parent, float timeDestroy,
                                        const ui::SpritePtr& icon = nullptr);
    // Opens the timer bar of a power-up in the first free slot, or renews the bar it has.
    static void SetPanelShowItem(TypeItems codeItem, const ui::SpritePtr& icon);
    static void ShowMessageBonusRoad(int typeMessage);
    // The race result: 0 won, 1 lost; a title and a bonus of at least 1 coin pay the bonus.
    static void ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus);

    // The swipe lengths of the main page from valueSensitivity: both thresholds move from their
    // authored values by round(2 × (50 − valueSensitivity) ÷ 10), so 60 gives 48 from 50.
    // Defined with the main page (pages/PageMainGame.cpp).
    static void UpdateValueSensitivity();

    // ---- The page on screen and the server addresses ----
    // The active object tagged "MainCamera": the camera of the page on screen, which carries
    // that page's behaviours (on the main page also the terrain). Null when none is active.
    static engine::GameObject* MainCamera();
    // The main page: the one on the active main camera, else the one under the hidden main page
    // root while another page is on screen. Null when the scene has none.
    static MainPageSeam* MainPage();

    // Points the six score-server addresses at a new base ("http://host:port/path/"); a
    // missing final "/" is added.
    static void SetServerBase(std::string_view baseUrl);
    // Likewise for the icon and share-link addresses of the icon server.
    static void SetIconServerBase(std::string_view baseUrl);

    // ---- Social network (social/ModulesSocial.cpp) ----
    // Shares the game's link with the best score; a completed share unlocks `codeHeroReward`.
    static void ClickShareFB();
    // The same share through the browser's feed dialog (the game does not call it).
    static void ClickShareFBOld();
    static void RewardShareFB(const social::Result& result);
    // The share's character is already unlocked.
    static bool CheckReceivedFB();
    // Enabled while a recorded video waits to be shared.
    static void SetStatusButShareVideo(ButtonStatus& button);
    // The social network application's id (a setting), used by the feed dialog.
    static inline std::string fbAppId;

    // ---- Saved record (persistence/ModulesSavedRecord.cpp) ----
    static void LoadDataSave();
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveBonusFacebook();
    static void SaveCheckLanguage();
    static void SaveSettingValue();
    // Draws the interface's text at the size largeText asks for.
    static void ApplyLargeText();
    static void SaveRateGame();
    static void SaveCheckInviteFB();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusWinFirst();
    // The free-reward clocks: six plain int entries prefix + "Year" … prefix + "Second", in UTC.
    static void SaveNewDateTime(std::string_view firstSave);
    // In UTC; each missing entry takes that part of the present moment.
    static device::DateTime LoadOldDateTime(std::string_view firstSave);
};
