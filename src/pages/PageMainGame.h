// The main page: the behaviour on the main scene's main camera. It owns what the player sees on
// the menu and during a run — the menu with the hero and the chaser standing on the world, the
// tap-to-play start, the swipes and double taps, the in-run interface and its consumable
// buttons, the rival panel, the first-run guide, the buttons that open the other pages and
// dialogs, and the back key — and binds its scene references into Modules when it is created.
//
// Pointer positions reach the page in the touch surface's units: the interface's 480 x 800
// reference canvas, so `screenSize` is that canvas unless a test or a front end says otherwise.
#pragma once

#include <string>

#include "core/SceneParts.h"
#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Math.h"

namespace engine {
class Animator;
}
class HeroController;
class EnemyController;

class PageMainGame : public engine::BehaviourT<PageMainGame>,
                     public MainPageSeam,
                     public PageRootParts,
                     public MainMenuParts,
                     public RunInterfaceParts,
                     public PageDialogParts,
                     public HeroItemParts {
public:
    // ---- The chaser the cast provides ----
    engine::Ref<engine::GameObject> enemyLeft;  // the chaser's template
    engine::Vec3 pointStartEnemyLeft;           // the chaser on the menu, above the world height

    // ---- The menu scene ----
    engine::Ref<engine::GameObject> parentCam;  // the camera rig, at the world height
    engine::Ref<engine::GameObject> policeCar;  // the chaser's car template
    engine::Vec3 pointPoliceCar;

    // ---- Touch ----
    engine::Vec2 startPos;
    engine::Vec2 oldTap{-1000, -1000};
    float minSwipeDistY = 50, minSwipeDistX = 50;
    float originSwipeDistY = 50, originSwipeDistX = 50;
    bool firstSwipe = false;
    std::string oldSwipe;
    engine::Vec2 screenSize{480, 800};  // the touch surface's extent in its own units

    // ---- Menu counters, rivals, start phase ----
    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;
    bool mesAniStart = false;
    float timeAniStart = 1;
    float runTimeAniStart = 0;
    engine::Ref<engine::GameObject> createEnemyLeft;  // the chaser made for the menu and the run
    engine::Ref<engine::GameObject> carPolice;        // the car made for the menu
    engine::Vec3 pointHeroTarget, pointEnemyLeftTarget;

    // ---- Screen recording ----
    engine::Color colorRecordStop = engine::Color::White();
    engine::Color colorRecordStart{1, 0.25f, 0.25f, 1};
    int statusRecord = 0;  // 0 not recording, 1 recording, 2 paused

    // ---- Engine callbacks ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- The run ----
    void ClickPlayGame(bool playAudio) override;
    void SetPauseAllowed(bool allowed) override;
    void StartMainGame();
    void ResetGame() override;
    void CheckTapNow() override;
    void ShowRateBox();
    bool CheckNoMessageShow() const;
    void CreateCharacters();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    void HideCarPolice();

    // ---- Touch surface (positions in the surface's units, origin bottom left, y up) ----
    void InputButtonDown(engine::Vec2 position);
    void InputButtonStay(engine::Vec2 position);
    void InputButtonUp();
    void ResetDoubleTap();

    // ---- Buttons ----
    void ButtonPauseGameClick();
    void ButtonSettingClick();
    void ButtonRateClick();
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    void ButtonRecord();
    void ButtonStopRecord();
    void ButtonUploadVideo(engine::GameObject* myButton);

    // ---- In-run interface ----
    void CreateButtonItemBuys();
    void CallButtonItemBuy(float pointX, float pointY, const ui::SpritePtr& iconButton, int totalTime,
                           const std::string& codeItem);
    void ReCreateButtonItemBuys();
    void ShowMissionsChallenge();
    void AudoHideChallenge();
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    void LoadImage(std::string url);

    // ---- Menu counters and the not-enough-keys labels ----
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void UpdateKeys();
    void UpdateNeedKeys(int total);

    void ChangeAllLanguage();
    // The pause dialog first, then this page.
    void ChangeLanguageShown() override;

    KD_CALLABLE_TABLE(PageMainGame) {
        KD_BIND(ClickPlayGame);
        KD_BIND(StartMainGame);
        KD_BIND(ResetGame);
        KD_BIND(CheckTapNow);
        KD_BIND(ShowRateBox);
        KD_BIND(HideCarPolice);
        KD_BIND(ResetDoubleTap);
        KD_BIND(ButtonPauseGameClick);
        KD_BIND(ButtonSettingClick);
        KD_BIND(ButtonRateClick);
        KD_BIND(ButtonRankingClick);
        KD_BIND(ButtonHeroClick);
        KD_BIND(ButtonShopClick);
        KD_BIND(ButtonOnlineClick);
        KD_BIND(ButtonSkisMenuClick);
        KD_BIND(ButtonKeyMenuClick);
        KD_BIND(ButtonMissionsClick);
        KD_BIND(ButtonChallengeClick);
        KD_BIND(ButtonShareFacebook);
        KD_BIND(ButtonInviteFacebook);
        KD_BIND(ButtonRecord);
        KD_BIND(ButtonStopRecord);
        KD_BIND(ReCreateButtonItemBuys);
        KD_BIND(ShowMissionsChallenge);
        KD_BIND(AudoHideChallenge);
        KD_BIND(CheckAvatarEnemy);
        KD_BIND(EffectAddSkisKeys);
        KD_BIND(UpdateNewTotalSkis);
        KD_BIND(UpdateNewTotalKey);
        KD_BIND(UpdateKeys);
        KD_BIND(UpdateNeedKeys);
        KD_BIND(ChangeAllLanguage);
    }

    // The page on the active main camera, or null.
    static PageMainGame* Current();

private:
    HeroController* Hero() const;
    EnemyController* Chaser() const;
    engine::Animator* PageAnimator() const;
    void OpenDialog(const engine::Ref<engine::GameObject>& box);
    // Hides the main page, shows `pageRoot` and starts the page behaviour `Page` on its camera.
    template <class Page>
    void OpenPage(const engine::Ref<engine::GameObject>& pageRoot);
    void MaybeInterstitial();
    void SetRecordColor(const engine::Color& color);
};
