// The main page. Every object it reaches may be missing from the scene (a dialog another feature
// has not built yet, a cast with no templates): a missing piece is skipped, never dereferenced.
//
// Dialogs and pages that belong to other features are started by type, through their behaviours'
// entry points; a dialog or page root without its behaviour is still shown.
#include "pages/PageMainGame.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/AvatarPictures.h"
#include "core/ButtonStatus.h"
#include "core/Modules.h"
#include "hero/CameraController.h"
#include "hero/CooldownOffer.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "hero/SkisController.h"
#include "localization/AllLanguages.h"
#include "missions/ChallengeController.h"
#include "missions/MissionsController.h"
#include "online/PageAchievement.h"
#include "pages/MessagePauseGame.h"
#include "pages/MessageRate.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/social/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "race/MessageFindOpponent.h"
#include "race/RunEffectViewEnemy.h"
#include "services/ADSController.h"
#include "services/Recorder.h"
#include "settings/MessageSetting.h"
#include "shop/ButtonItemBuy.h"
#include "shop/PageConstructHero.h"
#include "shop/PageShopItems.h"
#include "social/MessageInviteFB.h"
#include "social/MessageShareFB.h"
#include "world/ChangeHeightFog.h"
#include "world/PlayParticle.h"
#include "world/ShadowFixed.h"
#include "world/TerrainController.h"

using engine::ComponentOf;
using engine::ComponentOn;
using engine::GameObject;
using engine::Ref;
using engine::SetShown;
using engine::Shown;
using engine::Vec2;
using engine::Vec3;
using ui::SetText;

namespace {

constexpr float kStartGlideSpeed = 7.5f;  // units per second, hero and chaser in the start phase
constexpr float kDoubleTapSeconds = 0.25f;
constexpr float kDoubleTapReach = 10;  // reference pixels

// The reward pictures: 0 coins, 1 keys, 2 hoverboards …
constexpr std::size_t kKeyIcon = 1;
constexpr std::size_t kBoardIcon = 2;
// An index past the end of the list gives a null sprite instead of reading out of bounds.
ui::SpritePtr BonusIcon(std::size_t index) {
    return index < Modules::listIconBonus.size() ? Modules::listIconBonus[index] : nullptr;
}

void FireTrigger(GameObject* object, std::string_view trigger) {
    if (engine::Animator* animator = ComponentOf<engine::Animator>(object)) animator->SetTrigger(trigger);
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes of accented letters can be where char is signed. In the C locale
// only a to z change, so the bytes of a UTF-8 name in another script pass through intact.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void PlayButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace

// ---- Finding things ----

PageMainGame* PageMainGame::Current() {
    // The main camera belongs to the page being shown, so this first look succeeds only while the
    // main page is on screen. The search under the root includes inactive objects, and the result
    // is null when neither place holds the page.
    if (GameObject* camera = Modules::MainCamera())
        if (PageMainGame* page = camera->GetComponent<PageMainGame>()) return page;
    // Another page is on screen: the main page still sits under its hidden root.
    if (GameObject* root = Modules::containMainGame.get())
        return root->GetComponentInChildren<PageMainGame>(true);
    return nullptr;
}

// Looked up afresh on each call and not kept, because CreateCharacters destroys and replaces the
// hero at every reset. Callers check for null, since the cast may hold no usable template.
HeroController* PageMainGame::Hero() const {
    return ComponentOn<HeroController>(Modules::mainCharacter);
}

EnemyController* PageMainGame::Chaser() const {
    return ComponentOn<EnemyController>(createEnemyLeft);
}

engine::Animator* PageMainGame::PageAnimator() const {
    return gameObject().GetComponent<engine::Animator>();
}

void PageMainGame::OpenDialog(const Ref<GameObject>& box) {
    // The object is activated before the trigger is set, so that the opening animation starts on
    // an active dialog. A dialog without an animator is simply switched on.
    if (GameObject* go = box.get()) {
        go->SetActive(true);
        FireTrigger(go, "TriOpen");
    }
}

// The page type names the behaviour to start, which is looked for on the root's "MainCamera"
// child. CallStart comes last, when the main page is already hidden and the new root active, so
// the page starts in the state the player will see.
template <class Page>
void PageMainGame::OpenPage(const Ref<GameObject>& pageRoot) {
    SetShown(containMainGame, false);
    SetShown(pageRoot, true);
    GameObject* root = pageRoot.get();
    if (Page* page = ComponentOf<Page>(root ? root->FindChild("MainCamera") : nullptr)) page->CallStart();
}

void PageMainGame::MaybeInterstitial() {
    // Shows an advert only on a draw of 0, and only if the controller exists. Callers place it
    // after their own click handling, so the dialog they open is already up when the advert comes.
    if (engine::Random::Range(0, 2) == 0 && ADSController::Instance)
        ADSController::Instance->ShowInterstitial();
}

// ---- Creation and start ----

void PageMainGame::Awake() {
    // The untouched distances have to be recorded before UpdateValueSensitivity runs, because it
    // computes the working distances from these two fields.
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    Modules::UpdateValueSensitivity();

    Modules::BindSceneParts(*this, *this, *this, *this);

    ChangeAllLanguage();
}

void PageMainGame::Start() {
    // The language fonts are bound only now (the resource holder starts before this page):
    // labels set on creation get the font of their language here.
    ChangeAllLanguage();
    // The timer also keeps ticking during a run; EffectAddSkisKeys itself returns at once outside
    // the menu.
    InvokeRepeating("EffectAddSkisKeys", 2, 2);
    ResetGame();
}

// ---- Every frame ----

void PageMainGame::Update() {
    // While time is stopped the touch is released on each frame, so a finger held down through a
    // pause cannot finish its swipe once the game resumes. The back key is not read here either.
    if (engine::Time::timeScale == 0) {
        InputButtonUp();
        return;
    }

    if (input::Input::BackKeyDown()) {
        // With a dialog open the back key must not stack a second one on top, so the page ignores
        // it and leaves the rest of this frame out.
        if (!CheckNoMessageShow()) return;
        if (Modules::statusGame == StatusGame::play) {
            ButtonPauseGameClick();
            MaybeInterstitial();
        } else if (Modules::statusGame == StatusGame::menu) {
            ButtonSettingClick();
            MaybeInterstitial();
        }
    }

    // From here on only the start phase is handled. SetupCharacterStart raises mesAniStart, the
    // glide runs for timeAniStart seconds, and the first frame after that performs the switch to
    // play once.
    if (!mesAniStart) return;
    HeroController* hero = Hero();
    EnemyController* chaser = Chaser();
    if (runTimeAniStart < timeAniStart) {
        // Scaling by the frame time keeps the speed equal at all frame rates: a frame of 0.02 s
        // gives a step of 0.15 units. MoveTowards stops at the target, so an early arrival just
        // waits for the timer.
        const float step = kStartGlideSpeed * engine::Time::deltaTime;
        if (hero)
            hero->transform().SetPosition(
                engine::MoveTowards(hero->transform().position(), pointHeroTarget, step));
        if (chaser)
            chaser->transform().SetPosition(
                engine::MoveTowards(chaser->transform().position(), pointEnemyLeftTarget, step));
        runTimeAniStart += engine::Time::deltaTime;
        return;
    }

    // Cleared first so that the switch to play below runs a single time, whichever way this
    // function returns.
    mesAniStart = false;
    // The glide ends by time and not by distance, so the hero may still be short of the target.
    // Placing it exactly gives the run a fixed starting point.
    if (hero) hero->transform().SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;
    SetShown(containUIPlay, true);
    // A race cannot be paused, so its button is disabled. ButtonPauseGameClick refuses too, which
    // covers the back key.
    if (ButtonStatus* pause = ComponentOn<ButtonStatus>(buttonPause)) {
        if (Modules::startViewOnline)
            pause->Disable();
        else
            pause->Enable();
    }
    if (ADSController::Instance) ADSController::Instance->RequestBanner();
    CreateButtonItemBuys();
    SetupCharacterPlay();
    // A race shows its own panel from the first step: its result must not wait for the rivals.
    if (Modules::startViewOnline)
        UpdateAvatarEnemy();
    else
        Invoke("CheckAvatarEnemy", 1.0f);
    SetShown(panelMissions, false);
    SetShown(panelChallenge, false);

    if (Modules::gameGuide == "YES") {
        if (Modules::startViewOnline) {
            Modules::gameGuide = "NO";  // a race is no place for the guide; not saved
            return;
        }
        Modules::SetAllowHoverbike(false);
        if (GameObject* guide = panelGameGuide.get()) {
            guide->SetActive(true);
            if (ui::Label* text = ComponentOf<ui::Label>(guide->FindChild("TextGuide")))
                text->text = AllLanguages::playSwipeLeft[Modules::indexLanguage];
        }
        Modules::distanceEnemy = 2;
    } else {
        ShowMissionsChallenge();
    }
}

// ---- The run ----

void PageMainGame::ClickPlayGame(bool playAudio) {
    // Begins the camera swoop but leaves statusGame at menu; the status changes when StartMainGame
    // runs. Code that must not act during the swoop therefore also has to check that containUIMenu
    // is shown, as ShowRateBox does.
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    if (engine::Animator* animator = PageAnimator()) {
        // A reset that found the camera already in its menu pose leaves "TriReset" pending; it
        // must not pull the camera back once the swoop has begun.
        animator->ResetTrigger("TriReset");
        animator->SetTrigger("TriPlay");
    }
    SetShown(rateBox, false);
    SetShown(containUIMenu, false);
}

void PageMainGame::SetPauseAllowed(bool allowed) {
    if (ButtonStatus* pause = ComponentOn<ButtonStatus>(buttonPause)) {
        if (allowed)
            pause->Enable();
        else
            pause->Disable();
    }
}

void PageMainGame::StartMainGame() {
    Modules::statusGame = StatusGame::start;
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    // Takes off the board that CreateCharacters put on the hero for the menu.
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Skis");

    // Stays 0 when there is no hero, so the next unpaused Update goes straight on to play instead
    // of waiting for an animation that nobody performs.
    timeAniStart = 0;
    if (HeroController* hero = Hero()) {
        // The hero's present position becomes the goal, and the hero is then moved back to the
        // marker's x and z at terrain height to glide in from there. The goal must be read before
        // the move, or the hero would have nowhere to go. Without a marker only the height
        // changes.
        pointHeroTarget = hero->transform().position();
        Vec3 from = pointHeroTarget;
        if (GameObject* marker = hero->pointShowHero.get()) from = marker->transform().position();
        hero->transform().SetPosition({from.x, Modules::pointHeroTerrain, from.z});
        for (const Ref<GameObject>& hidden : hero->listObjectHide)
            SetShown(hidden, false);
        // The value returned by the animation call is the length of the start phase in seconds,
        // which Update compares with runTimeAniStart.
        timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
    }
    runTimeAniStart = 0;
    mesAniStart = true;

    if (EnemyController* chaser = Chaser()) {
        chaser->CallAniMenu(chaser->aniRun, 1);
        // The chaser keeps its present height and closes in on its own lane and near distance. It
        // is not snapped there at the end of the glide; SetupCharacterPlay restarts it instead.
        pointEnemyLeftTarget = {chaser->pointX, chaser->transform().position().y, chaser->pointZNear};
    }
    // The car stays for the opening seconds of the run. CreateCharacters cancels this timer, since
    // a quick return to the menu would otherwise let it hide the new car.
    Invoke("HideCarPolice", 5.0f);
}

void PageMainGame::SetupCharacterPlay() {
    if (HeroController* hero = Hero()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* chaser = Chaser()) chaser->ReStart(true);
}

void PageMainGame::HideCarPolice() {
    SetShown(carPolice, false);
}

void PageMainGame::ResetGame() {
    // Returns the whole page to the menu. The order matters in places: the page root is shown
    // before its parts are rebuilt, and Modules::ResetGame and the terrain reset come before
    // CreateCharacters, which reads the terrain height and hangs the police car on the first
    // segment. CheckTapNow is last because it may start the next run at once.
    if (PlayParticle* speedLines = engine::ComponentOn<PlayParticle>(parSpeedFly)) speedLines->Stop();
    // The video-share button is refreshed here once the social network arrives.
    ButtonStopRecord();

    SetShown(rateBox, false);
    SetShown(containUIMenu, true);
    SetShown(containUIPlay, false);
    SetText(textCoinPlay, "0");

    Modules::PlayAudioClipLoop(Modules::audioBackgrond, Ref<GameObject>(&gameObject()));

    if (engine::Animator* animator = PageAnimator()) {
        animator->SetTrigger("TriReset");
        animator->SetEnabled(true);
    }

    SetShown(containMainGame, true);
    for (const Ref<GameObject>* page :
         {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore, &containOpenBox})
        SetShown(*page, false);

    if (MissionsController* missions = gameObject().GetComponent<MissionsController>())
        missions->StartShowMessage();
    if (ChallengeController* challenge = gameObject().GetComponent<ChallengeController>())
        challenge->StartShowMessage();

    SetText(textTotalSkis, std::to_string(Modules::totalSkis));
    SetText(textTotalKeys, std::to_string(Modules::totalKey));

    Modules::ResetGame();

    if (TerrainController* terrain = gameObject().GetComponent<TerrainController>()) terrain->ResetTerrain();
    if (CameraController* camera = gameObject().GetComponent<CameraController>()) camera->CallStart();
    if (ChangeHeightFog* fog = gameObject().GetComponent<ChangeHeightFog>()) {
        // The fog is returned to its initial values and then switched off, so the menu starts
        // without the state left by the last run.
        fog->ResetValue();
        fog->SetEnabled(false);
    }

    CreateCharacters();
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    const float ground = Modules::pointHeroTerrain;
    if (GameObject* rig = parentCam.get()) rig->transform().SetLocalPosition({0, ground, 0});

    if (GameObject* old = Modules::mainCharacter.get()) {
        // The shadow is removed through the hero's own component, so this must happen while the
        // hero still exists.
        if (ShadowFixed* shadow = old->GetComponent<ShadowFixed>()) shadow->RemoveShadow();
        engine::Destroy(old);
        Modules::mainCharacter = nullptr;
    }

    // The stored character, or the first of the cast when the stored code names none (a save
    // from another version, a damaged entry): a run without a hero cannot be played at all.
    const GameObject* heroTemplate = nullptr;
    // The first card with the stored code wins. Entries that are empty or have no HeroController
    // are passed over, here and in the fallback.
    for (const Ref<GameObject>& candidate : Modules::listHeroUse) {
        const HeroController* card = ComponentOn<HeroController>(candidate);
        if (card && card->idHero == Modules::codeHeroUse) {
            heroTemplate = candidate.get();
            break;
        }
    }
    if (!heroTemplate)
        for (const Ref<GameObject>& candidate : Modules::listHeroUse)
            if (ComponentOn<HeroController>(candidate)) {
                heroTemplate = candidate.get();
                break;
            }

    HeroController* hero = nullptr;
    if (heroTemplate) {
        GameObject* made = engine::Instantiate(*heroTemplate, containMainGame.get());
        // The position is set after the hero has been put under the page root. The extra 0.3 lifts
        // it slightly above the terrain height: with a ground of 1 it stands at 1.3.
        made->transform().SetPosition({0, ground + 0.3f, 0});
        Modules::mainCharacter = made;
        hero = made->GetComponent<HeroController>();
        // No null check is needed, because both searches accept only templates that carry a
        // HeroController and the copy has the same components.
        hero->CallAniMenu(hero->aniActionMenu, 1, true);
        for (const Ref<GameObject>& board : Modules::listSkisUse) {
            const SkisController* skis = ComponentOn<SkisController>(board);
            if (skis && skis->idSkis == Modules::codeSkisUse) {
                // The board goes on the hero before SetModelUseItem below, which takes it from
                // there. If no board has the stored code, mySkis keeps what the template had.
                hero->mySkis = board;
                break;
            }
        }
    }

    const Vec3 carPoint = pointPoliceCar + Vec3{0, ground, 0};
    // Stops a pending timer of the previous run before a new car is made.
    CancelInvoke("HideCarPolice");
    if (const GameObject* car = policeCar.get()) {
        engine::Destroy(carPolice.get());
        GameObject* segment = nullptr;
        // The car is made a child of the first terrain segment, so it belongs to the track and not
        // to the page root. With no segment the parent is null.
        if (TerrainController* terrain = gameObject().GetComponent<TerrainController>())
            if (!terrain->listShowTerrain.empty()) segment = terrain->listShowTerrain.front().get();
        GameObject* made = engine::Instantiate(*car, segment);
        made->transform().SetPosition(carPoint);
        carPolice = made;
    }

    if (hero) Modules::SetModelUseItem(Modules::mainCharacter, hero->codeBody, hero->mySkis, "Skis", true);

    engine::Destroy(createEnemyLeft.get());
    // Both references are cleared before the new chaser is made, so that without a template
    // neither the page nor Modules keeps pointing at the destroyed one.
    createEnemyLeft = nullptr;
    Modules::createEnemyLeft = nullptr;
    if (const GameObject* chaserTemplate = enemyLeft.get()) {
        GameObject* made = engine::Instantiate(*chaserTemplate, containMainGame.get());
        made->transform().SetPosition(pointStartEnemyLeft + Vec3{0, ground, 0});
        made->transform().SetRotation(engine::Quat::Identity());
        createEnemyLeft = made;
        Modules::createEnemyLeft = made;
        if (EnemyController* chaser = made->GetComponent<EnemyController>())
            chaser->CallAniMenu(chaser->aniIdleStart, 1);
    }
}

void PageMainGame::CheckTapNow() {
    // The flag is used up before play starts, so one request gives one automatic start and the
    // next reset stops at the menu again. An automatic start also takes the place of the rating
    // offer.
    if (Modules::autoTapPlay) {
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
    } else if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) {
        Invoke("ShowRateBox", 1.0f);
    }
}

void PageMainGame::ShowRateBox() {
    // The offer was scheduled a second ago and things may have changed since: a run may have
    // begun, another page may be open, or a dialog may be up. In each of these cases it is
    // dropped, not postponed; the next reset can schedule it again.
    if (Modules::statusGame != StatusGame::menu || !Shown(containMainGame) || !Shown(containUIMenu)) return;
    if (!CheckNoMessageShow()) return;
    ButtonRateClick();
    MaybeInterstitial();
}

// Any dialog added to this page has to join this list, or the back key and the rating offer will
// open on top of it. A missing dialog counts as not shown.
bool PageMainGame::CheckNoMessageShow() const {
    for (const Ref<GameObject>* box :
         {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox, &missionsBox,
          &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox, &inviteFBBox, &networkBox,
          &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox})
        if (Shown(*box)) return false;
    return true;
}

// ---- Touch ----

void PageMainGame::InputButtonDown(Vec2 position) {
    // The reach grows with the screen: on one twice as wide as KTCScenes.x, 10 reference pixels
    // become 20 real ones.
    const float reach = screenSize.x / Modules::KTCScenes.x * kDoubleTapReach;
    if ((position - oldTap).Length() <= reach) {
        if (HeroController* hero = Hero()) hero->UseSkis();
        // These coordinates lie far from any point on the screen, so they mean that no first tap
        // is waiting. Setting them after a double tap makes a third quick tap count as a new first
        // one.
        oldTap = {-1000, -1000};
    } else {
        oldTap = position;
        Invoke("ResetDoubleTap", kDoubleTapSeconds);
    }
    // Each press arms a new swipe measured from here, even when it was the second half of a double
    // tap.
    startPos = position;
    firstSwipe = true;
}

void PageMainGame::ResetDoubleTap() {
    oldTap = {-1000, -1000};
}

void PageMainGame::InputButtonStay(Vec2 position) {
    // One touch gives one swipe: after a move has been sent, the finger must be lifted and put
    // down again before another is read.
    if (!firstSwipe) return;
    const float moveX = position.x - startPos.x;
    const float moveY = position.y - startPos.y;
    const float dx = std::fabs(moveX), dy = std::fabs(moveY);
    HeroController* hero = Hero();
    // Read before oldSwipe is overwritten below, so the hero learns whether this is the first
    // swipe since the last release.
    const bool checkMoreMove = oldSwipe.empty();
    std::string direction;
    // The larger distance decides the axis, and an exact tie counts as vertical. A finger 40 to
    // the right and 15 up is a move to the right.
    if (dx > dy) {
        // The limit is scaled from reference pixels: a minSwipeDistX of 30 on a screen twice as
        // wide as the reference asks for more than 60. Returning here leaves the swipe armed, so a
        // slow finger can still reach the limit in a later frame.
        if (dx <= minSwipeDistX * screenSize.x / Modules::KTCScenes.x) return;
        if (moveX > 0) {
            direction = "right";
            if (hero) hero->MoveRight(checkMoreMove);
        } else if (moveX < 0) {
            direction = "left";
            if (hero) hero->MoveLeft(checkMoreMove);
        }
    } else {
        if (dy <= minSwipeDistY * screenSize.y / Modules::KTCScenes.y) return;
        if (moveY > 0) {
            direction = "up";
            if (hero) hero->MoveUp(checkMoreMove);
        } else if (moveY < 0) {
            direction = "down";
            if (hero) hero->MoveDown(checkMoreMove);
        }
    }
    // Still empty only if a limit below zero let a motionless touch through; the swipe then stays
    // armed.
    if (direction.empty()) return;
    oldSwipe = direction;
    firstSwipe = false;
}

void PageMainGame::InputButtonUp() {
    oldSwipe.clear();
    firstSwipe = false;
}

// ---- Buttons ----

void PageMainGame::ButtonPauseGameClick() {
    PlayButtonSound();
    // In a race the button clicks but nothing opens, since the rivals' run cannot be stopped.
    if (Modules::startViewOnline) return;
    OpenDialog(mesPauseGame);
    if (MessagePauseGame* pause = ComponentOn<MessagePauseGame>(mesPauseGame)) pause->ShowMessageBox();
}

void PageMainGame::ButtonSettingClick() {
    PlayButtonSound();
    OpenDialog(mesSetting);
    if (MessageSetting* setting = ComponentOn<MessageSetting>(mesSetting)) setting->StartShowMessage();
}

void PageMainGame::ButtonRateClick() {
    PlayButtonSound();
    // The box is filled before it opens, so it does not appear with old contents.
    if (MessageRate* rate = ComponentOn<MessageRate>(rateBox)) rate->StartShowMessage();
    OpenDialog(rateBox);
}

void PageMainGame::ButtonRankingClick() {
    PlayButtonSound();
    OpenPage<PageAchievement>(containAchievement);
}

void PageMainGame::ButtonHeroClick() {
    PlayButtonSound();
    OpenPage<PageConstructHero>(containHeroConstruct);
}

void PageMainGame::ButtonShopClick() {
    PlayButtonSound();
    OpenPage<PageShopItems>(containShopItem);
}

void PageMainGame::ButtonOnlineClick() {
    PlayButtonSound();
    // The box is activated before CallStart and triggered after it, so the search starts on an
    // active object and the opening animation comes last.
    if (GameObject* box = findOpponentsBox.get()) box->SetActive(true);
    if (MessageFindOpponent* find = ComponentOn<MessageFindOpponent>(findOpponentsBox)) find->CallStart();
    FireTrigger(findOpponentsBox.get(), "TriOpen");
}

void PageMainGame::ButtonSkisMenuClick() {
    PlayButtonSound();
    if (CooldownSkis* offer = ComponentOn<CooldownSkis>(getSkisBox)) offer->ShowMessageBox();
    OpenDialog(getSkisBox);
}

void PageMainGame::ButtonKeyMenuClick() {
    PlayButtonSound();
    if (CooldownKey* offer = ComponentOn<CooldownKey>(getKeysBox)) offer->ShowMessageBox();
    OpenDialog(getKeysBox);
}

void PageMainGame::ButtonMissionsClick() {
    PlayButtonSound();
    if (MissionsController* missions = gameObject().GetComponent<MissionsController>())
        missions->UpdateLanguage();
    OpenDialog(missionsBox);
}

void PageMainGame::ButtonChallengeClick() {
    PlayButtonSound();
    if (ChallengeController* challenge = gameObject().GetComponent<ChallengeController>())
        challenge->UpdateLanguage();
    OpenDialog(challengeBox);
    MaybeInterstitial();
}

void PageMainGame::ButtonShareFacebook() {
    PlayButtonSound();
    // Once the share's character is unlocked the button shares at once; before, and whenever
    // nobody is logged in (the dialog says so), the dialog explains the offer.
    if (Modules::CheckReceivedFB() && social::Backend().IsLoggedIn()) {
        Modules::ClickShareFB();
        return;
    }
    if (MessageShareFB* share = ComponentOn<MessageShareFB>(shareFBBox)) share->StartShowMessage();
    OpenDialog(shareFBBox);
}

void PageMainGame::ButtonInviteFacebook() {
    PlayButtonSound();
    // With today's invite budget spent the invitation goes out at once and pays nothing.
    if (Modules::coinMaxInvite < 1 && social::Backend().IsLoggedIn()) {
        MessageInviteFB::SendInvitation({});
        return;
    }
    if (MessageInviteFB* invite = ComponentOn<MessageInviteFB>(inviteFBBox)) invite->StartShowMessage();
    OpenDialog(inviteFBBox);
}

void PageMainGame::SetRecordColor(const engine::Color& color) {
    if (ui::Image* icon = imgRecordIcon.get()) icon->color = color;
}

// Screen recording goes through the Recorder wrapper; the icon shows whether a recording runs.
void PageMainGame::ButtonRecord() {
    PlayButtonSound();
    Recorder* recorder = Recorder::Instance;
    if (!recorder) return;
    // statusRecord is 0 with no recording, 1 while one runs and 2 while it is paused, so repeated
    // presses go 0, 1, 2, 1, 2. Each step is taken only after the recorder has accepted it, which
    // keeps the icon in agreement with what the recorder does.
    if (statusRecord == 0) {
        if (!recorder->StartRecord()) return;  // not ready yet: stay as we are
        statusRecord = 1;
        SetRecordColor(colorRecordStart);
    } else if (statusRecord == 1) {
        if (!recorder->PauseRecord()) return;
        statusRecord = 2;
        SetRecordColor(colorRecordStop);
    } else {
        if (!recorder->ResumeRecord()) return;
        statusRecord = 1;
        SetRecordColor(colorRecordStart);
    }
}

void PageMainGame::ButtonStopRecord() {
    // If the recorder has nothing to stop or refuses, the state and the icon stay as they were.
    // ResetGame calls this at every return to the menu.
    if (!Recorder::Instance || !Recorder::Instance->StopRecord()) return;
    statusRecord = 0;
    SetRecordColor(colorRecordStop);
}

void PageMainGame::ButtonUploadVideo(GameObject* myButton) {
    PlayButtonSound();
    Recorder* recorder = Recorder::Instance;
    if (recorder && recorder->HasVideoToShare() && recorder->ShareRecord()) {
        statusRecord = 0;
        SetRecordColor(colorRecordStop);
    }
    // Shared or not, the button greys out: there is nothing more to share from this recording.
    if (ButtonStatus* status = ComponentOf<ButtonStatus>(myButton)) status->Disable();
}

// ---- In-run interface ----

void PageMainGame::CreateButtonItemBuys() {
    // An item the player does not own gets no button. The score booster sits 120 above the head
    // start when both exist and takes the lower place when it is alone.
    const bool headStart = Modules::totalHeadStart >= 1;
    if (headStart) CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
    if (Modules::totalScoreBooster >= 1)
        CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::iconScoreBooster, Modules::totalScoreBooster,
                          "scoreBooster");
    Modules::SetAllowHoverbike(false);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const ui::SpritePtr& iconButton,
                                     int totalTime, const std::string& codeItem) {
    const GameObject* look = panelShowBuyItems.get();
    GameObject* column = containButtonBuy.get();
    if (!look || !column) return;
    GameObject* button = engine::Instantiate(*look, column);
    button->SetActive(true);
    button->transform().SetLocalPosition({pointX, pointY, 0});
    ButtonItemBuy* item = button->GetComponent<ButtonItemBuy>();
    // A template without the behaviour still gives a working button, as one is added to the copy.
    if (!item) item = button->AddComponent<ButtonItemBuy>();
    item->codeItem = codeItem;
    // The template's press reaches the template's behaviour: point it at this copy's.
    if (ui::Button* press = button->GetComponent<ui::Button>()) {
        // The handler holds a Ref and checks it at each press, because the button can be destroyed
        // while the handler still exists.
        Ref<ButtonItemBuy> target(item);
        press->onClick = [target] {
            if (ButtonItemBuy* b = target.get()) b->ClickButton();
        };
    }
    if (ui::Image* icon = ComponentOf<ui::Image>(button->FindChild("Icon"))) icon->sprite = iconButton;
    if (ui::Label* number = ComponentOf<ui::Label>(button->FindChild("Number")))
        number->text = std::to_string(totalTime);
    // A head start made while the head start is held back shows its lock at once (the template's
    // lock is off, as the score booster never has one).
    if (GameObject* lock = button->FindChild("IconLock")) {
        // Only a head start can be locked, and only while allowUseHoverbike is off. The lock's
        // picture and its children are switched one by one; the lock object itself stays as it is.
        const bool locked = codeItem == "headStart" && !Modules::allowUseHoverbike;
        if (ui::Image* image = lock->GetComponent<ui::Image>()) image->SetEnabled(locked);
        for (GameObject* child : lock->transform().children())
            child->SetActive(locked);
    }
    FireTrigger(button, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
    if (GameObject* column = containButtonBuy.get()) {
        // The list is copied before the loop, so that destroying the children cannot disturb the
        // list being walked.
        const std::vector<GameObject*> children = column->transform().children();
        for (GameObject* child : children)
            engine::Destroy(child);
    }
    CreateButtonItemBuys();
}

void PageMainGame::ShowMissionsChallenge() {
    // The values are brought up to date before each panel is shown, and a player without missions
    // or challenge data sees no empty panel. The challenge panel leaves after 2 seconds; the
    // missions panel has no such timer here.
    if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        SetShown(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        SetShown(panelChallenge, true);
        Invoke("AudoHideChallenge", 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() {
    SetShown(panelChallenge, false);
}

void PageMainGame::CheckAvatarEnemy() {
    // Waits for the rivals' scores one second at a time, up to maxTime retries. With maxTime 3 and
    // no scores, three calls wait and the fourth fills the panel without rivals, about 4 seconds
    // into the run.
    if (Modules::fbHighScore.empty() && Runtime + 1 <= maxTime) {
        ++Runtime;
        Invoke("CheckAvatarEnemy", 1.0f);
        return;
    }
    // Reset so that the next run gets its full waiting time.
    Runtime = 0;
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    if (!Modules::startViewOnline) {
        SetShown(panelHighScoreNow, true);
    } else if (!Shown(panelViewEnemy)) {
        // Reached only when the race panel is not yet up, so calling this again during a race does
        // not restart its banner.
        SetShown(panelViewEnemy, true);
        if (RunEffectViewEnemy* banner = ComponentOn<RunEffectViewEnemy>(panelViewEnemy)) banner->ResetView();
    }
    // The player's own best is the score to beat unless a rival's score replaces it at the end of
    // this function.
    Modules::totalScoreNow = Modules::totalScore;

    GameObject* panel = panelHighScoreNow.get();
    ui::Image* avatar = panel ? ComponentOf<ui::Image>(panel->FindChild("Avatar")) : nullptr;
    ui::Label* label = panel ? ComponentOf<ui::Label>(panel->FindChild("TextHighScore")) : nullptr;
    // The three lists run in parallel but can differ in length, so only entries present in all of
    // them count. With sizes 3, 2 and 3 there are 2 usable rivals, and index 1, the last of them,
    // is shown.
    const std::size_t rivals =
        std::min({Modules::fbHighScore.size(), Modules::fbNameEnemy.size(), Modules::fbAvatarEnemy.size()});
    if (rivals == 0) {
        if (Modules::fbMyAvatar) {
            if (avatar) avatar->sprite = Modules::fbMyAvatar;
            if (label) label->text = Upper(Modules::fbName);
        } else {
            if (avatar) avatar->sprite = Modules::iconAvatarNull;
            if (label) label->text = AllLanguages::playHighScore[Modules::indexLanguage];
        }
        return;
    }
    LoadImage(Modules::fbAvatarEnemy[rivals - 1]);
    if (label) label->text = Upper(Modules::fbNameEnemy[rivals - 1]);
    Modules::totalScoreNow = Modules::fbHighScore[rivals - 1];
}

// The rival's picture; until it arrives (or when it cannot) the panel keeps the picture it has.
void PageMainGame::LoadImage(std::string url) {
    GameObject* panel = panelHighScoreNow.get();
    ui::Image* avatar = panel ? ComponentOf<ui::Image>(panel->FindChild("Avatar")) : nullptr;
    if (avatar) StartRoutine(avatars::Load(std::move(url), avatar));
}

// ---- Menu counters ----

void PageMainGame::EffectAddSkisKeys() {
    // Changes made outside the menu are not lost: the old values stay as they are, and the whole
    // difference is shown at the first tick back in the menu.
    if (Modules::statusGame != StatusGame::menu) return;
    // A missing counter gives the zero position here and a null parent below, so the effect is
    // still requested without it.
    const auto anchor = [](const Ref<GameObject>& at) {
        const GameObject* go = at.get();
        return go ? go->transform().localPosition() : Vec3{};
    };
    const auto parentOf = [](const Ref<GameObject>& at) {
        const GameObject* go = at.get();
        return Ref<GameObject>(go ? go->parent() : nullptr);
    };
    if (Modules::totalSkis != oldValueSkis) {
        // The effect gets the difference, not the total: from 5 boards to 8 it shows 3, and after
        // spending 2 it gets -2. The label follows 0.3 seconds later, the same figure that is
        // passed to the effect.
        Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, anchor(parentSkis),
                                         parentOf(parentSkis), 0.3f, BonusIcon(kBoardIcon));
        Invoke("UpdateNewTotalSkis", 0.3f);
        // Remembered at once, so the next tick does not show the same change again.
        oldValueSkis = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys) {
        Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, anchor(parentKey),
                                         parentOf(parentKey), 0.3f, BonusIcon(kKeyIcon));
        Invoke("UpdateNewTotalKey", 0.3f);
        oldValueKeys = Modules::totalKey;
    }
}

void PageMainGame::UpdateNewTotalSkis() {
    // Reads the total when the timer fires, so a change made during the delay is already included;
    // its own effect follows at the next tick.
    SetText(textSkis, std::to_string(Modules::totalSkis));
}

void PageMainGame::UpdateNewTotalKey() {
    SetText(textKey, std::to_string(Modules::totalKey));
}

void PageMainGame::UpdateKeys() {
    SetText(textTotalKeySave, std::to_string(Modules::totalKey));
}

void PageMainGame::UpdateNeedKeys(int total) {
    SetText(textNeedKeys, AllLanguages::playKeyNeed[Modules::indexLanguage] + " " + std::to_string(total));
}

// ---- Languages ----

void PageMainGame::ChangeAllLanguage() {
    const int lang = Modules::indexLanguage;
    const auto& fonts = AllLanguages::listFontLangA;
    // Null when the fonts are not bound yet or the list has none for this language. Labels then
    // keep the font they have and only their text changes.
    const text::Font* font = lang >= 0 && lang < int(fonts.size()) ? fonts[std::size_t(lang)] : nullptr;
    const auto relabel = [&](const Ref<ui::Label>& ref, const AllLanguages::Text& text) {
        ui::Label* label = ref.get();
        if (!label) return;
        if (font) label->font = font;
        label->text = text[lang];
    };
    relabel(textTapToPlay, AllLanguages::menuTapToPlay);
    relabel(textButMission, AllLanguages::menuMissions);
    relabel(textButChallenge, AllLanguages::menuChallenge);
    relabel(textButUpVideo, AllLanguages::menuUpVideo);
    relabel(textButTopRun, AllLanguages::menuTopRun);
    relabel(textButHero, AllLanguages::menuHero);
    relabel(textButShop, AllLanguages::menuShop);
    relabel(textButOnline, AllLanguages::menuOnline);
    relabel(textButApply, AllLanguages::menuApply);
    relabel(textButCancel, AllLanguages::menuCancel);
    relabel(textFindOpponents, AllLanguages::menuFindOpponents);
    relabel(textTitleBonusFirst, AllLanguages::playBonusTitle);
    relabel(textContentBonusFirst, AllLanguages::playBonusContent);
    relabel(textButtonBonusFirst, AllLanguages::playBonusButton);
    relabel(textNoteGetFree, AllLanguages::menuGetFree);
    // Only the font is changed, because the text contains a number that UpdateNeedKeys puts in.
    // The words follow the new language at its next call.
    if (ui::Label* label = textNeedKeys.get(); label && font) label->font = font;
}

void PageMainGame::ChangeLanguageShown() {
    // The pause dialog has labels of its own that ChangeAllLanguage does not reach, so it is
    // updated separately.
    if (MessagePauseGame* pause = ComponentOn<MessagePauseGame>(mesPauseGame)) pause->UpdateLanguages();
    ChangeAllLanguage();
}

// ---- Shared ----

void Modules::UpdateValueSensitivity() {
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    // Sensitivity 50 leaves the distances unchanged, and higher values shorten them: 80 gives 2 *
    // (50 - 80) / 10 = -6, while 20 gives +6. The shift is added to the recorded origins and not
    // to the current distances, so repeated calls do not add up.
    const int k = engine::RoundToInt(2.0 * (50.0 - double(valueSensitivity)) / 10.0);
    page->minSwipeDistX = page->originSwipeDistX + float(k);
    page->minSwipeDistY = page->originSwipeDistY + float(k);
}
