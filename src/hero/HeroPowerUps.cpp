// The hero's power-ups: what every pickup and spent consumable does (RunFunctionItem), how each
// power-up ends, the run sets the power-ups switch between, the flight speed-up, the hoverboard
// called by a double tap, the score multiplier, stripping the models before a continue and the
// ceiling test that locks the head start under a roof.
//
//   RunFunctionItem           the dispatch by item kind
//   Remove*Item, RemoveProgress   endings
//   SetAni*                   run-set changes
//   CreateEffectItemFly       the world's speed-up during a flight
//   UseSkis, RemoveGuide      the hoverboard and the guide step it advances
//   UpdateXPoint, ResetItemUse, CheckCeintBlock, AudoHideChallenge
//
// Mission items and challenge letters are counted by the small helpers at the top; they and the
// bonus boxes pay through Modules::BonusMissionsChallenge (the missions feature).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "hero/CameraController.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Graphic.h"
#include "shop/PanelShowUseItem.h"
#include "world/HighItemsController.h"
#include "world/PlayParticle.h"

using engine::ComponentOn;
using engine::GameObject;
using engine::Ref;
using engine::SetShown;

namespace {

// Indices of Modules::listIconItem.
constexpr int kIconHoverboard = 0, kIconSneaker = 1, kIconMagnet = 2, kIconJetpack = 3, kIconXPoint = 4,
              kIconHoverbike = 5;

// A null parent, a missing child and a child without the component all give null, so callers need
// just one test on the result.
template <class T>
T* ChildComponent(GameObject* parent, std::string_view name) {
    GameObject* child = parent ? parent->FindChild(name) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

// Accepts null so that the result of ChildComponent can be passed straight in; a missing label
// simply shows nothing.
void SetLabel(ui::Label* label, const std::string& text) {
    if (label) label->text = text;
}

// Texts by snprintf rather than concatenation: GCC 12 warns falsely on "x" + std::string at -O3.
std::string Decimal(int value) {
    // Sixteen bytes hold the longest 32-bit int: "-2147483648" is 11 characters plus the
    // terminator. TimesText adds one more for its "x" and still fits.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string TimesText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "x%d", value);
    return text;
}

// A total stops at its cap (or the top of the int range) rather than wrapping into debt.
void AddCapped(int& total, std::int64_t amount, int cap = INT_MAX) {
    // The sum is made in 64 bits and clamped before it is narrowed, so INT_MAX plus 1 stays
    // INT_MAX. With a cap of 50, a total of 50 stays 50, and a total already above the cap is
    // brought down to it.
    total = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(total) + amount, INT_MIN, cap));
}

// The timer bar of a power-up; a missing icon still times the power-up, only without a picture.
void ShowPanel(TypeItems kind, int icon) {
    const auto& icons = Modules::listIconItem;
    // The index is checked against the list first, so a list shorter than the icon constants
    // expect gives a null picture instead of a read past its end.
    const ui::SpritePtr picture = icon >= 0 && icon < int(icons.size()) ? icons[std::size_t(icon)] : nullptr;
    Modules::SetPanelShowItem(kind, picture);
}

// The reward hangs on an exact match, so it is paid once. With a total of 3, the first two pickups
// refresh the panel and the third pays. A fourth no longer matches and finds the mission data
// cleared, so it changes nothing but the count.
void CollectMissionItem() {
    Modules::runItemMissions += 1;
    if (Modules::runItemMissions == Modules::totalItemMissions) {
        Modules::newMissions = false;
        // The finished mission is copied to the old slot and saved before the current one is
        // cleared; the other way round, the record of it would be lost.
        Modules::dataMissionsOld = Modules::dataMissionsUse;
        Modules::SaveDataMissionsOld();
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        SetShown(Modules::panelMissions, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions);
    } else if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        SetShown(Modules::panelMissions, true);
    }
}

// Only the next letter of the word counts. True when the letter panel should hide itself later.
bool CollectChallengeLetter(const std::string& letter, int index) {
    auto& collected = Modules::listTextColect;
    // The index counts from 0 and has to equal the number of letters already held. With two
    // letters collected only index 2 is accepted; a repeated letter with index 1, or one too far
    // ahead with index 3, is dropped.
    if (index != int(collected.size())) return false;
    collected.push_back(letter);
    // Comparing sizes is enough to know that the word is complete, because the test above admits
    // letters in order and without gaps.
    if (collected.size() == Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        SetShown(Modules::panelChallenge, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge);
        // The panel has just been hidden, so the caller is told not to schedule another hide.
        return false;
    }
    // The letter has already been recorded here; with no word in use there is just no panel to
    // refresh or to hide later.
    if (Modules::dataChallengeUse.empty()) return false;
    Modules::UpdateValueChallenge();
    SetShown(Modules::panelChallenge, true);
    return true;
}

// What the main page shows again when the guide is over: the mission and the word in use.
void ShowMissionsChallenge(HeroController& hero) {
    if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        SetShown(Modules::panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        SetShown(Modules::panelChallenge, true);
        // Only the letter panel gets a delayed hide; the mission panel stays up. The call goes by
        // name, so the string must match the entry in the callable table of HeroController.
        hero.Invoke("AudoHideChallenge", 2.0f);
    }
}

}  // namespace

// ---- The dispatch ----

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    const Ref<GameObject>& hero = Modules::mainCharacter;
    // pointXItems matters only to the kinds that move the hero to the item's lane: the three
    // flights, the balloon and the bonus road. useBuy matters only to the score booster. The other
    // kinds ignore both.
    switch (codeItem) {
        case TypeItems::coin:
            Modules::coinPlayer += 1;
            if (ui::Label* label = Modules::textCoinPlay.get()) label->text = Decimal(Modules::coinPlayer);
            break;
        case TypeItems::key:
            AddCapped(Modules::totalKey, 1);
            Modules::SaveKey();
            break;
        case TypeItems::sneaker:
            // The usePower flag is tested before it is set, so the shoes are attached on the first
            // pickup only. A second pickup while the power-up is on skips the models but still
            // calls ShowPanel. The magnet, jetpack and hoverbike follow the same pattern.
            if (!Modules::usePower) {
                Modules::SetModelUseItem(hero, codeBody, Modules::itemShoeLeft, "ShoeLeft", true);
                Modules::SetModelUseItem(hero, codeBody, Modules::itemShoeRight, "ShoeRight", true);
            }
            Modules::usePower = true;
            ShowPanel(TypeItems::sneaker, kIconSneaker);
            break;
        case TypeItems::magnet:
            if (!Modules::useMagnet)
                Modules::SetModelUseItem(hero, codeBody, Modules::itemMagnet, "Magnet", true);
            Modules::useMagnet = true;
            ShowPanel(TypeItems::magnet, kIconMagnet);
            SetAniAddMagnet();
            break;
        case TypeItems::jetpack:
            if (!Modules::useRocket)
                Modules::SetModelUseItem(hero, codeBody, Modules::itemRocket, "Rocket", true);
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useRocket = true;
            ShowPanel(TypeItems::jetpack, kIconJetpack);
            // The speed-up starts before SetAniAddRocket, which therefore must not end a running
            // hoverbike through RemoveCableItem: that would stop the effect started here. The
            // hoverbike case has the same order and the same limit.
            CreateEffectItemFly(1.0f);
            SetAniAddRocket();
            JumpHero();
            break;
        case TypeItems::trampoline:
            SetLaneFollowItem(pointXItems);
            // Unlike the jetpack and the hoverbike, this case attaches no model and opens no timer
            // bar.
            Modules::distanceEnemy = 2;
            Modules::useJumper = true;
            SetAniAddJumper();
            // After the other flights have ended: ending a hoverbike or jetpack stops the flight
            // speed-up, which would take the trampoline's own with it.
            CreateEffectItemFly(0.75f);
            JumpHero();
            break;
        case TypeItems::xpoint:
            // Doubles the multiplier once and remembers the added share. From 5, numberXpoint
            // becomes 5 and the multiplier 10; a second pickup while it is on adds nothing. If a
            // booster adds 1 meanwhile, the end takes 5 from 11 and leaves 6, so the booster's
            // point survives.
            if (!Modules::useXPoint) {
                Modules::numberXpoint = Modules::xPointPlayer;
                Modules::xPointPlayer += Modules::numberXpoint;
                Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, engine::Vec3::Zero(),
                                                 Modules::containEffectAddPoint, 0.3f);
                // The multiplier itself has already changed; only its label waits, for the same
                // 0.3 that is passed to the effect panel.
                Invoke("UpdateXPoint", 0.3f);
            }
            Modules::useXPoint = true;
            ShowPanel(TypeItems::xpoint, kIconXPoint);
            break;
        case TypeItems::hoverboard:
            AddCapped(Modules::totalSkis, 1, Modules::maxHoverboard);
            Modules::SaveSkis();
            break;
        case TypeItems::scoreBooster:
            // With useBuy the booster is spent at once and raises the multiplier of this run by 1;
            // without it, one more goes into the saved stock, up to its cap.
            if (useBuy) {
                Modules::xPointPlayer += 1;
                Modules::ShowPanelEffectAddPoint(1, engine::Vec3::Zero(), Modules::containEffectAddPoint,
                                                 0.3f);
                Invoke("UpdateXPoint", 0.3f);
            } else {
                AddCapped(Modules::totalScoreBooster, 1, Modules::maxScorebooster);
                Modules::SaveScoreBooster();
            }
            break;
        case TypeItems::headStart:
            AddCapped(Modules::totalHeadStart, 1, Modules::maxHeadstart);
            Modules::SaveHeadStart();
            break;
        case TypeItems::mysteryBox:
            Modules::totalMysteryBox += 1;
            break;
        case TypeItems::hoverbike:
            if (!Modules::useCable)
                Modules::SetModelUseItem(hero, codeBody, Modules::itemCable, "Cable", true);
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useCable = true;
            ShowPanel(TypeItems::hoverbike, kIconHoverbike);
            CreateEffectItemFly(1.0f);
            SetAniAddCable();
            JumpHero();
            break;
        case TypeItems::balloon:
            SetLaneFollowItem(pointXItems);
            // SetAniAddBalloon clears the flight flags and models directly and does not touch the
            // speed-up, so the world speed and the collider width are put back here, whether or
            // not a flight was on.
            RemoveEffectItemFly();
            ResetStatus();
            Modules::distanceEnemy = 2;
            // Leaving the play status also shuts out UseSkis and CheckCeintBlock, which both
            // return at once in any other status.
            Modules::statusGame = StatusGame::flyScene;
            SetAniAddBalloon();
            if (CameraController* camera = MainCameraController()) camera->UpdateDeltaPoint({0, 3, 0});
            if (HighItemsController* high = ComponentOn<HighItemsController>(Modules::poolOthers))
                high->ResetAllItems();
            break;
        case TypeItems::missions:
            CollectMissionItem();
            break;
        case TypeItems::challenge:
            // The letter and its index come from fields of the hero, not from the arguments, so
            // they must be set before this call. The initial index of -1 never equals a count of
            // letters, so nothing is collected by default.
            if (CollectChallengeLetter(valueChallenge, indexChallenge)) Invoke("AudoHideChallenge", 2.0f);
            break;
        case TypeItems::nextGate:
            break;
        case TypeItems::roadBonus:
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            // While this flag is set, UseSkis does nothing and CheckCeintBlock returns early, so
            // the ceiling test cannot undo the head-start lock made on the next line.
            Modules::useBonus = true;
            Modules::SetAllowHoverbike(false);
            Modules::statusGame = StatusGame::bonusEffect;
            Modules::runAffterDownBonus = false;
            SetAniAddBonus();
            JumpHero();
            break;
        case TypeItems::boxBonus: {
            // The box counts only on the bonus road; without useBonus it gives no sound and no
            // reward.
            if (!Modules::useBonus) break;
            Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
            // Kinds start at 1, so entry 0 is a filler that keeps the index equal to the kind: a
            // draw of 3 pays 10. The draw below must stay under 5, the size of this table; a new
            // kind needs a new entry as well as a wider range.
            static constexpr int kAmounts[] = {0, 15, 15, 10, 7};  // by reward kind 1–4
            const int kind = engine::Random::Range(1, 5);
            Modules::BonusMissionsChallenge(kind, "", kAmounts[kind]);
            SetDownBonusRoad(2);
            break;
        }
        default:
            break;
    }
}

// ---- Endings ----

void HeroController::RemoveSkisItem(bool setAni) {
    // Callers pass setAni as false when they choose the next run set themselves, as SetAniAddBonus
    // does; otherwise a clip would start only to be replaced at once.
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Skis");
    if (setAni) SetAniRemoveSkis();
}

// Takes no setAni, because the sneakers have no run set of their own to switch back from.
void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter, "ShoeLeft");
    Modules::RemoveModelUseItem(Modules::mainCharacter, "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

// The clip change picks its fall clip from typeAniRun, so the jetpack's run set must still be in
// place when this is called with setAni. The speed-up and the wide collider end in either case.
void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// There is no model to take off here; the trampoline leaves only its flag, its run set and the
// flight speed-up to undo.
void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// Subtracts the share stored at pickup rather than halving, so changes made to the multiplier in
// between are kept. The flag test makes a second call leave the multiplier alone.
void HeroController::RemoveXPointItem() {
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
    Modules::useXPoint = false;
}

// Goes through the whole container without stopping at the first match, so two bars of the same
// kind would both be removed. Children that are not timer bars are skipped, and a missing
// container means there is nothing to do. The use flags are not changed in this method itself; the
// callers see to those.
void HeroController::RemoveProgress(TypeItems codeItem) {
    GameObject* container = Modules::containMesItems.get();
    if (!container) return;
    for (GameObject* child : container->transform().children())
        if (PanelShowUseItem* bar = child->GetComponent<PanelShowUseItem>();
            bar && bar->codeItemNow == codeItem)
            bar->RemovePanel(true);
}

// ---- Run sets ----

namespace {

// One row of a swap table: a hero in the run set "from" moves to "to". A set without a row in the
// table is left as it is.
struct RunSetSwap {
    TypeAniRun from, to;
};

// The magnet added to, or taken from, a run set; the board taken away.
constexpr RunSetSwap kAddMagnet[] = {{TypeAniRun::runNormal, TypeAniRun::runMagnet},
                                     {TypeAniRun::runSkis, TypeAniRun::runSkisMagnet},
                                     {TypeAniRun::runRocket, TypeAniRun::runRocketMagnet},
                                     {TypeAniRun::runCable, TypeAniRun::runCableMagnet}};
// The exact reverse of kAddMagnet; a row added to one needs its mirror in the other, or the hero
// would keep the wrong set when the magnet ends. The trampoline's set is in neither table, so a
// magnet gained or lost there changes no clip.
constexpr RunSetSwap kRemoveMagnet[] = {{TypeAniRun::runMagnet, TypeAniRun::runNormal},
                                        {TypeAniRun::runSkisMagnet, TypeAniRun::runSkis},
                                        {TypeAniRun::runRocketMagnet, TypeAniRun::runRocket},
                                        {TypeAniRun::runCableMagnet, TypeAniRun::runCable}};
// Flight sets have no row here or in kAddSkis, since the board is hidden during a flight: losing
// it in the air leaves the flight's run set alone.
constexpr RunSetSwap kRemoveSkis[] = {{TypeAniRun::runSkisMagnet, TypeAniRun::runMagnet},
                                      {TypeAniRun::runSkis, TypeAniRun::runNormal}};
constexpr RunSetSwap kAddSkis[] = {{TypeAniRun::runMagnet, TypeAniRun::runSkisMagnet},
                                   {TypeAniRun::runNormal, TypeAniRun::runSkis}};

// Returns at the first match, so a set that was just swapped is not tested against later rows.
// With kAddMagnet, runSkis becomes runSkisMagnet and the result is true; runJumper stays and the
// result is false, which tells the caller not to restart the clip.
template <std::size_t N>
bool SwapRunSet(TypeAniRun& set, const RunSetSwap (&swaps)[N]) {
    for (const RunSetSwap& swap : swaps)
        if (set == swap.from) {
            set = swap.to;
            return true;
        }
    return false;
}

// The run clip of a run set, or null for the sets that have none.
const engine::ClipPtr* RunClipOf(const HeroController& hero, TypeAniRun set) {
    // The pointer leads to the hero's own field and is valid only as long as the hero is. Null
    // means that the set has no entry here; a listed set whose clip was not assigned still gives a
    // pointer, to an empty clip.
    switch (set) {
        case TypeAniRun::runNormal:
            return &hero.aniRunNormal;
        case TypeAniRun::runMagnet:
            return &hero.aniRunMagnet;
        case TypeAniRun::runSkis:
            return &hero.aniRunSkis;
        case TypeAniRun::runSkisMagnet:
            return &hero.aniRunSkisMagnet;
        case TypeAniRun::runRocket:
            return &hero.aniRunRocket;
        case TypeAniRun::runRocketMagnet:
            return &hero.aniRunRocketMagnet;
        case TypeAniRun::runCable:
            return &hero.aniRunCable;
        case TypeAniRun::runCableMagnet:
            return &hero.aniRunCableMagnet;
        case TypeAniRun::runJumper:
            return &hero.aniRunJumper;
        default:
            return nullptr;
    }
}

// Every run clip loops at factor 1.0 plus the shared added speed, under the shared cap.
void PlayRunClip(HeroController& hero, TypeAniRun set) {
    if (const engine::ClipPtr* clip = RunClipOf(hero, set))
        hero.CallAniNew(*clip, set, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// A flight starts: a board on the feet is put away until the hero lands on it again.
void HideBoard(HeroController& hero) {
    hero.skisHide = Modules::HideModelUseItem(Modules::mainCharacter, "Skis");
}

}  // namespace

// The run clip restarts only if the set really changed, so picking up a second magnet does not
// interrupt the clip that is playing. ResetDown runs in both cases.
void HeroController::SetAniAddMagnet() {
    if (SwapRunSet(typeAniRun, kAddMagnet)) PlayRunClip(*this, typeAniRun);
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    if (SwapRunSet(typeAniRun, kRemoveMagnet)) PlayRunClip(*this, typeAniRun);
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    if (SwapRunSet(typeAniRun, kRemoveSkis)) PlayRunClip(*this, typeAniRun);
    ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    HideBoard(*this);
    // The hoverbike is ended by hand because RemoveCableItem would also call RemoveEffectItemFly,
    // and RunFunctionItem has already started this flight's speed-up and widened the collider.
    if (Modules::useCable) {
        Modules::useCable = false;
        Modules::RemoveModelUseItem(Modules::mainCharacter, "Cable");
    }
    Modules::useJumper = false;
    // The set is built from the magnet flag instead of a swap table, because the flight can start
    // from many sets: runSkisMagnet, runMagnet and runJumper all end here as one of two.
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip(*this, typeAniRun);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    HideBoard(*this);
    // Ended by hand for the same reason as the hoverbike in SetAniAddRocket: RemoveRocketItem
    // would cancel the speed-up that is already running for this flight.
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(Modules::mainCharacter, "Rocket");
    }
    Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip(*this, typeAniRun);
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoard(*this);
    // Here the full endings can be used, since the trampoline's speed-up starts only after this
    // method returns. Passing false keeps their fall clips from playing before the trampoline's
    // own clip.
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // The trampoline has a single set without a magnet variant; useMagnet is left untouched, so
    // the magnet itself goes on working from its flag.
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1.0f, 0, -1);
    ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoard(*this);
    Modules::useCable = false;
    Modules::useRocket = false;
    Modules::useJumper = false;
    // The models are removed without looking at the flags, which have just been cleared and can no
    // longer tell which one was worn.
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Cable");
    Modules::RemoveModelUseItem(Modules::mainCharacter, "Rocket");
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1.0f, 0, -1);
}

void HeroController::SetAniAddBonus() {
    // The bars go first, then each power-up that is still on is ended. The endings get false so
    // that none of them starts a clip; the bonus clip at the end is the one meant to play.
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(kind);
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // The run set is the plain one although the clip is tagged runBonus: the power-ups above are
    // gone, so no board, magnet or flight set may remain.
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0, -1);
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // Works from the set worn in flight: runCable and runCableMagnet both lead to aniFallCable. If
    // the set is not a flight set, or its fall clip is missing, no fall clip plays and only
    // SetAniAfterFall runs.
    const TypeAniRun set = typeAniRun;
    if ((set == TypeAniRun::runRocket || set == TypeAniRun::runRocketMagnet) && aniFallRocket)
        CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1.0f, 0, -1);
    else if (set == TypeAniRun::runJumper && aniFallJumper)
        CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1.0f, 0, -1);
    else if ((set == TypeAniRun::runCable || set == TypeAniRun::runCableMagnet) && aniFallCable)
        CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1.0f, 0, -1);
    SetAniAfterFall();
}

// ---- The flight speed-up ----

void HeroController::CreateEffectItemFly(float speedMore) {
    // Assigned, not multiplied into the current value, so a flight begun during another does not
    // build up speed. If speedAddUseRocket were 4, the trampoline's 0.75 would give 3.
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    if (PlayParticle* effect = ComponentOn<PlayParticle>(Modules::parSpeedFly)) effect->PlaySystems();
    if (GameObject* collider = myCollider.get()) {
        engine::Vec3 scale = collider->transform().localScale();
        // Computed from the original width, not the current one, so repeated calls stay at twice
        // the width instead of reaching four times. The other axes keep their present scale, which
        // matters because a roll changes the height.
        scale.x = 2 * originScaleX;
        collider->transform().SetLocalScale(scale);
    }
}

void HeroController::RemoveEffectItemFly() {
    // A factor of 1 means no speed-up. Every value set here is the resting one, so calling this
    // without a flight changes nothing lasting.
    Modules::speedAddMoreUse = 1;
    if (PlayParticle* effect = ComponentOn<PlayParticle>(Modules::parSpeedFly)) effect->Stop();
    if (GameObject* collider = myCollider.get()) {
        engine::Vec3 scale = collider->transform().localScale();
        scale.x = originScaleX;
        collider->transform().SetLocalScale(scale);
    }
}

// ---- The hoverboard ----

namespace {

void SetGuideText(const AllLanguages::Text& text) {
    SetLabel(ChildComponent<ui::Label>(Modules::panelGameGuide.get(), "TextGuide"),
             text[Modules::indexLanguage]);
}

}  // namespace

// Calls the board in three stages: the refusals, the guide step, then the spending. The guide part
// may change both stepGuide and gameGuide, and the test after it reads the new values. At step 3
// that test returns with no board spent; at step 4 the step becomes 5 and the call goes through.
void HeroController::UseSkis() {
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() ||
        Modules::totalSkis < 1)
        return;

    const bool guide = Modules::gameGuide == "YES";
    if (guide && Modules::stepGuide == 4) {
        Modules::stepGuide = 5;
        // Without a head start in stock there is nothing left to teach, so the guide is closed and
        // saved here. Its panel stays for one more second to show the last text, then RemoveGuide
        // hides it.
        if (Modules::totalHeadStart < 1) {
            SetGuideText(AllLanguages::playBeginMove);
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
            Invoke("RemoveGuide", 1.0f);
        } else {
            // The head-start button takes the guide on from here.
            Modules::SetAllowHoverbike(true);
            SetGuideText(AllLanguages::playUseHoverbike);
            // The guide shows the picture of the button it asks for.
            if (ui::Image* icon = ChildComponent<ui::Image>(Modules::panelGameGuide.get(), "IconItemBuy")) {
                // The old picture stays if the head-start icon is not set; the image is switched
                // on in both cases.
                if (Modules::iconHeadStart) icon->sprite = Modules::iconHeadStart;
                icon->SetEnabled(true);
            }
        }
    }
    // The guide asks for the board at its own step; a double tap earlier calls nothing.
    if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;

    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    ShowPanel(TypeItems::hoverboard, kIconHoverboard);
    Modules::useSkis = true;
    // Cannot fall below zero, because a stock under 1 was refused at the top. The new count is
    // saved at once, so a run that is cut short does not give the board back.
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    skisNow = Modules::SetModelUseItem(Modules::mainCharacter, codeBody, mySkis, "Skis", true);

    // The swap comes before the clip is chosen, since RunClipOf reads the new set: runMagnet
    // becomes runSkisMagnet and plays aniRunSkisMagnet. The result is ignored because a clip is
    // started even if the set did not change.
    SwapRunSet(typeAniRun, kAddSkis);
    if (!aniCallSkis) {
        RemoveSpeedSlow();
        if (const engine::ClipPtr* clip = RunClipOf(*this, typeAniRun))
            CallAniNew(*clip, typeAniRun, false, 1.0f, 0, -1);
    } else {
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0, -1);
    }
    ResetDown(false, false);
}

// Invoked by name from UseSkis, so a rename must also change that string and the callable table.
void HeroController::RemoveGuide() {
    SetShown(Modules::panelGameGuide, false);
    ShowMissionsChallenge(*this);
}

// ---- Multiplier, challenge panel, continue, ceiling ----

void HeroController::UpdateXPoint() {
    if (ui::Label* label = Modules::textXPointPlay.get()) label->text = TimesText(Modules::xPointPlayer);
}

// Bound and invoked under exactly this spelling; the name in the callable table and the strings
// passed to Invoke must change together with it.
void HeroController::AudoHideChallenge() {
    SetShown(Modules::panelChallenge, false);
}

void HeroController::ResetItemUse() {
    // The models are removed by name without testing the flags, so the list must contain every
    // name under which a model may be attached.
    for (const char* model : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        Modules::RemoveModelUseItem(Modules::mainCharacter, model);
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
}

void HeroController::CheckCeintBlock() {
    // Returning here leaves the head-start permission as it stands: during the guide UseSkis
    // grants it at the right step, and on the bonus road it has been locked on purpose.
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES" || Modules::useBonus) return;
    const GameObject* origin = pointCheckRay.get();
    physics::PhysicsWorld* physics = physics::PhysicsWorld::Find(engine::World::Current());
    if (!origin || !physics) return;
    physics::RaycastHit hit;
    // One ray goes straight up from the probe point. No hit unlocks the head start and a hit on a
    // game layer locks it; a hit on "Default" does neither, so the earlier state remains. Only the
    // hit that Raycast reports is examined, not what may lie above it.
    if (!physics->Raycast(origin->transform().position(), {0, 1, 0}, hit)) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    // Only a roof on one of the game's own layers locks the head start; "Default" is ignored.
    if (hit.gameObject && hit.gameObject->layer != engine::Layers::NameToLayer("Default"))
        Modules::SetAllowHoverbike(false);
}
