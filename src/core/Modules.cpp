// The run lifecycle: resetting, reviving and ending a run, the first-game-over bonus, the
// resume point, and the small helpers the run code shares. The saved record's methods are in
// persistence/ModulesSavedRecord.cpp.
//
// Scene objects are reached through references that may be empty (a feature that is not in
// the scene yet, a page root the scene does not have): every step that finds its object
// absent is skipped and the rest of the operation still runs.
#include "core/Modules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/ListText.h"
#include "core/Seams.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"

using engine::ComponentOn;
using engine::GameObject;
using engine::Ref;
using engine::SetShown;

namespace {

// Totals only ever grow by rewards here; stop at the int range instead of wrapping into debt.
int AddClamped(int total, std::int64_t amount) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(total) + amount, INT_MIN, INT_MAX));
}

void DestroyChildren(const Ref<GameObject>& parent) {
    GameObject* go = parent.get();
    if (!go) return;
    // Destroy takes a child out of the list at once, so walk a copy.
    const std::vector<GameObject*> children = go->transform().children();
    for (GameObject* child : children)
        engine::Destroy(child);
}

// Hides the main page, shows another page root and starts the page behaviour on its
// "MainCamera" child.
void OpenPageFromMain(const Ref<GameObject>& pageRoot) {
    SetShown(pageRoot, true);
    SetShown(Modules::containMainGame, false);
    GameObject* root = pageRoot.get();
    GameObject* camera = root ? root->FindChild("MainCamera") : nullptr;
    if (PageEntry* page = camera ? camera->GetComponent<PageEntry>() : nullptr) page->CallStart();
}

void ClearPowerUpFlags() {
    Modules::useSkis = false;
    Modules::usePower = false;
    Modules::useMagnet = false;
    Modules::useRocket = false;
    Modules::useJumper = false;
    Modules::useXPoint = false;
    Modules::useCable = false;
    Modules::useBonus = false;
}

GameObject* FindActiveTagged(GameObject* object, std::string_view tag) {
    if (!object->activeInHierarchy()) return nullptr;
    if (object->tag == tag) return object;
    for (GameObject* child : object->transform().children())
        if (GameObject* found = FindActiveTagged(child, tag)) return found;
    return nullptr;
}

// The first channel that is not playing; when all are busy the first one is cut. Channels
// whose object has gone are passed over.
audio::AudioSource* FreeSoundChannel() {
    audio::AudioSource* first = nullptr;
    for (const Ref<audio::AudioSource>& ref : Modules::audioSource) {
        audio::AudioSource* channel = ref.get();
        if (!channel) continue;
        if (!channel->isPlaying()) return channel;
        if (!first) first = channel;
    }
    return first;
}

std::string WithFinalSlash(std::string_view baseUrl) {
    std::string base(baseUrl);
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

}  // namespace

void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    ClearPowerUpFlags();
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    oldTime = 0;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;

    ResetMissions();
    ResetChallenge();

    SetShown(panelCrackGlass, false);
    if (RivalListLoader* rivals = ComponentOn<RivalListLoader>(listResources)) rivals->CallStart();

    for (const Ref<GameObject>* panel :
         {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus, &panelTextEffectBonus,
          &panelTextEffectWinLose, &parentResultOnline})
        SetShown(*panel, false);

    if (gameGuide == "YES") {
        stepGuide = 0;
        if (GameObject* guide = panelGameGuide.get()) {
            for (GameObject* child : guide->transform().children())
                child->SetActive(true);
            // The run start replaces this with the guide text of the current language.
            if (GameObject* text = guide->FindChild("TextGuide"))
                if (ui::Label* label = text->GetComponent<ui::Label>()) label->text = "Swipe left";
            if (GameObject* arrow = guide->FindChild("ArrowGuide"))
                arrow->transform().SetLocalEulerAngles({0, 0, 0});
            if (GameObject* icon = guide->FindChild("IconItemBuy"))
                if (ui::Image* image = icon->GetComponent<ui::Image>()) image->SetEnabled(false);
        }
    }

    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);

    if (ui::Label* label = textXPointPlay.get()) {
        char text[16];
        std::snprintf(text, sizeof text, "x%d", xPointPlayer);
        label->text = text;
    }
    if (PickupPool* pickups = ComponentOn<PickupPool>(poolOthers)) pickups->ResetAllItems();
    startViewOnline = false;
}

void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1;
    ClearPowerUpFlags();
    distanceEnemy = 2;
    timeSaveMe = timeSaveMe < INT_MAX ? timeSaveMe + 1 : INT_MAX;
    SetShown(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

std::int64_t Modules::KeyCostSaveMe() {
    // 2^31 already exceeds every int count of keys, so a larger exponent changes nothing.
    const int exponent = std::clamp(timeSaveMe, 0, 31);
    return std::int64_t(1) << exponent;
}

bool Modules::HandleReborn() {
    const std::int64_t cost = KeyCostSaveMe();
    if (totalKey < cost) return false;
    totalKey -= static_cast<int>(cost);
    SaveKey();

    // The hero is looked up again after each step that may destroy it.
    const Ref<GameObject> heroObject = mainCharacter;
    if (RevivableHero* h = ComponentOn<RevivableHero>(heroObject)) h->ResetItemUse();
    RebornGame();
    if (RevivableHero* h = ComponentOn<RevivableHero>(heroObject)) h->ReStart();

    if (PlayedEffect* effect = ComponentOn<PlayedEffect>(parReborn)) effect->PlaySystems();
    PlayAudioClipFree(audioParReborn, false);

    if (GameObject* heroObject = mainCharacter.get(); heroObject && overlapSphere) {
        const std::vector<GameObject*> found =
            overlapSphere(heroObject->transform().position(), rangeReborn * speedGame);
        // Resetting one barrier may hide or move others; hold them by reference, not by pointer.
        const std::vector<Ref<GameObject>> hits(found.begin(), found.end());
        // Barriers go back to their start and vanish, and so do pickups other than the gate and
        // tunnel markers the world needs to go on.
        for (const Ref<GameObject>& hit : hits)
            if (GameObject* go = hit.get())
                for (const auto& component : go->components())
                    if (auto* cleared = dynamic_cast<ClearedOnReborn*>(component.get());
                        cleared && !component->IsDestroyed())
                        cleared->ClearOnReborn();
    }

    if (RevivableChaser* chaser = ComponentOn<RevivableChaser>(createEnemyLeft)) chaser->ReStart(false);

    if (RevivableHero* h = ComponentOn<RevivableHero>(heroObject)) h->SetStatusRun();
    return true;
}

void Modules::HandleGameOver() {
    if (onGameOver) onGameOver();
    CheckShowAds();
    UpdateIndexRunTerrain();

    showScorePlay = true;
    totalCoin = AddClamped(totalCoin, coinPlayer);
    SaveCoin();

    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        OpenPageFromMain(containHighScore);
    } else if (totalMysteryBox >= 1) {
        nextPageOpenBox = "ShowAchievement";
        OpenPageFromMain(containOpenBox);
    } else {
        OpenPageFromMain(containAchievement);
    }
}

void Modules::ShowBonusFirst() {
    totalCoin = AddClamped(totalCoin, 5000);
    SaveCoin();
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    if (GameObject* box = bonusFirstBox.get()) {
        box->SetActive(true);
        if (engine::Animator* animator = box->GetComponent<engine::Animator>())
            animator->SetTrigger("TriOpen");
    }
}

void Modules::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1)
        ++runTimeShowInterstitial;
    else
        runTimeShowInterstitial = 0;
}

void Modules::UpdateIndexRunTerrain() {
    GameObject* camera = MainCamera();
    ResumePointSource* terrain = camera ? camera->GetComponent<ResumePointSource>() : nullptr;
    // Without the terrain there is no resume point to take; keep the stored one.
    if (!terrain) return;

    const engine::Vec4 point = terrain->GetPointRunTerrain();
    const int segment = engine::RoundToInt(point.y);
    if (segment < 0) return;  // on the bonus road: keep the stored resume point

    indexTypeTerrain = engine::RoundToInt(point.x);
    indexRunTerrain = segment;
    pointRunTerrain = point.z;
    pointHeroTerrain = point.w;
    listCodeTerrain = terrain->CodesRunTerrain();
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

engine::Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
    const auto grown = [](engine::Vec2 base, int level) {
        const float added = timeAddPerLevel * static_cast<float>(level);
        return engine::Vec2{base.x + added, base.y + added};
    };
    switch (codeItem) {
        case TypeItems::sneaker:
            return grown(timeUsePower, levelUpgradePower);
        case TypeItems::magnet:
            return grown(timeUseMagnet, levelUpgradeMagnet);
        case TypeItems::jetpack:
            return grown(timeUseRocket, levelUpgradeRocket);
        case TypeItems::xpoint:
            return grown(timeUseXPoint, levelUpgradeXPoint);
        case TypeItems::hoverbike:
            return grown(timeUseCable, levelUpgradeCable);
        default:
            return grown(timeUseSkis, levelUpgradeSkis);
    }
}

int Modules::SecondsToTimePerFrame(int seconds) {
    // In float, as the step length is a float: 12 / 0.02f is exactly 600 there, while the same
    // division in double gives 600.0000134 and would round up to 601.
    const float steps = static_cast<float>(seconds) / engine::Time::fixedDeltaTime;
    return engine::RoundToInt(std::ceil(steps));
}

void Modules::BindSceneParts(const PageRootParts& roots, const HeroItemParts& items,
                             const RunInterfaceParts& run, const PageDialogParts& dialogs) {
    pageRoots = roots;
    heroItems = items;
    runInterface = run;
    pageDialogs = dialogs;
}

int Modules::IntParseFast(std::string_view value) {
    // One leading "-" is the sign of what follows. The rest is digit arithmetic, wide enough
    // that nothing wraps: a stored total past the int range comes back as the nearest int
    // rather than as a number of the other sign.
    const bool negative = !value.empty() && value.front() == '-';
    if (negative) value.remove_prefix(1);
    constexpr std::int64_t beyond = std::int64_t(INT_MAX) + 2;  // past either end, with a margin
    std::int64_t result = 0;
    for (char c : value) {
        result = result * 10 + (static_cast<unsigned char>(c) - '0');
        result = std::clamp(result, -beyond, beyond);
    }
    if (negative) result = -result;
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        const int count = engine::Random::Range(engine::RoundToInt(numberSkisBonus.x),
                                                engine::RoundToInt(numberSkisBonus.y));
        totalSkis = std::min(AddClamped(totalSkis, count), maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        const int count =
            engine::Random::Range(engine::RoundToInt(numberKeyBonus.x), engine::RoundToInt(numberKeyBonus.y));
        totalKey = AddClamped(totalKey, count);
        SaveKey();
    }
}

void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
    GameObject* buttons = containButtonBuy.get();
    if (!buttons) return;
    for (GameObject* button : buttons->transform().children())
        if (RunItemButton* item = button->GetComponent<RunItemButton>()) item->ShowHoverbikeAllowed(valueSet);
}

void Modules::PlayAudioClipFree(const audio::ClipPtr& audio, bool typeCoin) {
    if (!audio || volumeAction < 1) return;
    const double now = engine::Time::time;
    if (typeCoin) {
        // Coins picked up in a row climb in pitch; a pause of half a second starts the climb
        // again, and a coin right on the heels of the last one is not heard at all.
        if (now - double(oldTimePlayCoin) < 0.1) return;
        if (oldTime == 0 || now - double(oldTime) >= 0.5)
            pitchCoin = minPitchCoin;
        else
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        oldTime = static_cast<float>(now);
    }
    audio::AudioSource* channel = FreeSoundChannel();
    if (!channel) return;
    channel->SetClip(audio);
    channel->SetPitch(typeCoin ? pitchCoin : 1.0f);
    if (typeCoin) oldTimePlayCoin = static_cast<float>(now);
    channel->Play();
}

GameObject* Modules::MainCamera() {
    if (!engine::World::HasCurrent()) return nullptr;
    // Asked on every move of the hero: walk the roots in place, without a copy of the list.
    // (Templates hang under a hidden root, so the search never finds one.)
    const std::vector<GameObject*>& roots = engine::World::Current().rootObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!roots[i]->IsDestroyed())
            if (GameObject* found = FindActiveTagged(roots[i], "MainCamera")) return found;
    return nullptr;
}

MainPageSeam* Modules::MainPage() {
    if (GameObject* camera = MainCamera())
        if (MainPageSeam* page = camera->GetComponent<MainPageSeam>()) return page;
    // Another page is on screen: the main page still sits under its hidden root.
    if (GameObject* root = containMainGame.get()) return root->GetComponentInChildren<MainPageSeam>(true);
    return nullptr;
}

void Modules::SetServerBase(std::string_view baseUrl) {
    const std::string base = WithFinalSlash(baseUrl);
    linkPost = base + "PostScoreKV.php";
    linkGet = base + "GetScoreKV.php";
    linkGetCountry = base + "GetScoreCountryKV.php";
    linkGetDataMultiplayer = base + "GetDataMultiplayerKV.php";
    linkGetMissions = base + "GetMissions.php";
    linkGetChallenge = base + "GetChallenge.php";
}

void Modules::SetIconServerBase(std::string_view baseUrl) {
    const std::string base = WithFinalSlash(baseUrl);
    linkIconGame = base + "Others/Icons/IconKestrovan.png";
    linkChange = base + "Others/ChangeLink.php";
}
