/*
 * Moves a chain of pooled segments, listShowTerrain, past the origin and turns the distance into
 * score. ResetTerrain, SetNewScene and SetBonusScene clear the chain and refill it through
 * AddNewTerrain; LateUpdate then slides it, drops the segment at the list's front and has
 * AddNewTerrain attach another at the back. They share runFront: 1 lays towards +z, -1 lays the
 * bonus road from its last segment towards -z until AddNewTerrain turns the chain round.
 * runCodeTerrain holds the next sequence position, and GetPointRunTerrain works back from it to a
 * resume point.
 */
#include "world/TerrainController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/AvatarPictures.h"
#include "core/ListText.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "world/CreatePoolTerrains.h"
#include "world/TerrainInformation.h"

using engine::GameObject;
using engine::Ref;

void TerrainController::Awake() {
    if (Modules::poolTerrains) poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
}

// Keeps the configured chain lengths, because SetBonusScene lengthens both by one and the other
// two scene starters restore them from here.
void TerrainController::Start() {
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
}

// Gives null both for an empty reference and for an object without the component, so callers need
// one test.
TerrainInformation* TerrainController::InfoAt(const Ref<GameObject>& segment) const {
    GameObject* go = segment.get();
    return go ? go->GetComponent<TerrainInformation>() : nullptr;
}

const std::vector<std::string>* TerrainController::SceneCodes() const {
    if (!poolTerrains || indexScenesNow < 0 || indexScenesNow >= int(poolTerrains->listSceneTerrain.size()))
        return nullptr;
    return &poolTerrains->listSceneTerrain[std::size_t(indexScenesNow)].listTerrain;
}

// The pool runs parallel to SceneCodes: one position indexes both lists. Null when there is no
// pool or the scene index is out of range.
std::vector<Ref<GameObject>>* TerrainController::ScenePool() const {
    if (!poolTerrains || indexScenesNow < 0 || indexScenesNow >= int(poolTerrains->listUseTerrain.size()))
        return nullptr;
    return &poolTerrains->listUseTerrain[std::size_t(indexScenesNow)].listTerrain;
}

// Deactivating is what returns a segment: the pool still refers to it, and AddNewTerrain takes an
// inactive segment as free.
void TerrainController::HideShown() {
    for (const auto& s : listShowTerrain)
        if (s) s->SetActive(false);
    listShowTerrain.clear();
}

void TerrainController::AddNewTerrain(bool handleSafe) {
    const std::vector<std::string>* codes = SceneCodes();
    std::vector<Ref<GameObject>>* pool = ScenePool();
    // Positions are checked against the code count but index the pool, so with differing sizes
    // nothing is laid.
    if (!codes || !pool || codes->empty() || pool->size() != codes->size()) return;
    const int count = int(codes->size());
    int run = runCodeTerrain;
    // 1. A bonus road has an end; an ordinary scene repeats from its start.
    if (run >= count) {
        // runCodeTerrain stays past the end, so later calls stop here too and the chain shrinks as
        // LateUpdate removes segments.
        if (Modules::useBonus) return;
        run = 0;
    }
    // 2. The backward lay-out has used the bonus scene's first segment: turn the chain round.
    if (run < 0) {
        // The chain now ends at position 0, so its size is the next forward position: 3, 2, 1, 0
        // becomes 0, 1, 2, 3 and laying goes on at 4.
        runCodeTerrain = int(listShowTerrain.size());
        std::reverse(listShowTerrain.begin(), listShowTerrain.end());
        // The ramp must stop before the old speed returns, or its next tick would add 0.75 to it.
        CancelInvoke("UpdateSpeedBack");
        Modules::speedGame = oldSpeedGame;
        Modules::startBonusRoad = true;
        runFront = 1;
        // Runs one level deep: runCodeTerrain is no longer negative and runFront is 1, so this
        // call lays an ordinary forward segment.
        AddNewTerrain(handleSafe);
        Modules::ShowMessageBonusRoad(2);
        return;
    }
    // 3. The first-run guide cycles through the first few segments.
    if (Modules::gameGuide == "YES" && run >= maxShowTerrainFront) run = 0;
    // 4. An alternative may replace the segment when laying forwards.
    int chosen = run;
    if (runFront > 0) {
        TerrainInformation* seg = InfoAt((*pool)[std::size_t(run)]);
        const std::vector<std::string> empty;
        const std::vector<std::string>& alts = seg ? seg->listTerrainRan : empty;
        int pick = -1;
        // Codes saved by GetPointRunTerrain rebuild the same chain on resume. One is used up per
        // segment laid, even where the segment has no alternatives, so codes and positions stay in
        // step. A code that matches no alternative leaves the sequence's own segment, with no
        // random draw.
        if (!listCodeTerrain.empty()) {
            std::vector<std::string> saved = ListText::Split(listCodeTerrain);
            if (!alts.empty()) {
                auto it = std::find(alts.begin(), alts.end(), saved.front());
                if (it != alts.end()) pick = int(it - alts.begin());
            }
            saved.erase(saved.begin());
            listCodeTerrain = ListText::Join(saved);
        } else {
            // The draw is 0 to 99, so a percentRan of 30 accepts 0 to 29.
            int r = engine::Random::Range(0, 100);
            if (seg && r < seg->percentRan && !alts.empty())
                pick = engine::Random::Range(0, int(alts.size()));
        }
        if (pick >= 0) {
            const std::string& code = alts[std::size_t(pick)];
            // A segment already on show can't stand in for another, since one object can't be at
            // two places in the chain.
            auto freeWith = [&](int p) {
                TerrainInformation* info = InfoAt((*pool)[std::size_t(p)]);
                return info && info->codeTerrain == code && !info->gameObject().activeSelf();
            };
            // With run 10 and four segments in front, positions 0 to 9 and then 14 onwards are
            // searched. If no free copy is found, the sequence's own segment is used.
            int hit = -1;
            for (int p = 0; p < run && hit < 0; ++p)
                if (freeWith(p)) hit = p;
            // The positions the sequence is about to show are never taken.
            for (int p = run + maxShowTerrainFront; p < count && hit < 0; ++p)
                if (freeWith(p)) hit = p;
            if (hit >= 0) chosen = hit;
        }
    }
    // 5. Placement at the open end of the chain.
    GameObject* segment = (*pool)[std::size_t(chosen)].get();
    TerrainInformation* info = segment ? segment->GetComponent<TerrainInformation>() : nullptr;
    if (!info) {
        // The position advances even though nothing was laid; otherwise each later call would stop
        // at the same unusable entry.
        runCodeTerrain = runFront > 0 ? run + 1 : run - 1;
        return;
    }
    // Positions are segment centres, so neighbours lie half of each length apart. After a segment
    // of length 60 at z 0, one of length 40 goes to 50, or to -50 when laying backwards.
    // pointCodeTerrain counts only for an empty chain.
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        GameObject* last = listShowTerrain.back().get();
        TerrainInformation* lastInfo = InfoAt(listShowTerrain.back());
        if (last && lastInfo)
            z = last->transform().position().z + float(runFront) * 0.5f * lastInfo->lengthTerrain +
                float(runFront) * 0.5f * info->lengthTerrain;
    }
    segment->transform().SetPosition({0, 0, z});
    segment->SetActive(true);
    info->Restart(handleSafe);
    listShowTerrain.emplace_back(segment);
    runCodeTerrain = runFront > 0 ? run + 1 : run - 1;
}

// Starts a run from the resume values in Modules. Both timers are cancelled first, so a second
// call can't leave two speed ramps running side by side.
void TerrainController::ResetTerrain() {
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    runFront = 1;
    HideShown();
    // The first segment is reset at once; the others spread their reset over later frames.
    for (int i = 0; i < maxShowTerrainFront; ++i)
        AddNewTerrain(i != 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// A scene put aside by SetBonusScene takes precedence over the argument and is used once.
// Otherwise a negative argument asks for a random ordinary scene.
void TerrainController::SetNewScene(int indexScene) {
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    HideShown();
    const int previous = indexScenesNow;
    int scene = indexScene;
    if (oldIndexScenesNow != -1) {
        scene = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (scene < 0 && !listIndexScenesNormal.empty()) {
        // Draw until the scene differs; with a single ordinary scene, that scene is taken again.
        const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                         [previous](int s) { return s != previous; });
        do {
            scene = listIndexScenesNormal[std::size_t(
                engine::Random::Range(0, int(listIndexScenesNormal.size())))];
        } while (another && scene == previous);
    }
    if (scene >= 0) indexScenesNow = scene;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i)
        AddNewTerrain(true);
}

// Puts the current scene and speed aside and lays the bonus road backwards from its last segment.
// The chain stands still at speed 0 until UpdateSpeedBack starts after timeShowChest;
// AddNewTerrain restores the speed once position 0 has been laid.
void TerrainController::SetBonusScene() {
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0;
    runFront = -1;
    HideShown();
    oldIndexScenesNow = indexScenesNow;
    if (!listIndexScenesBonus.empty())
        indexScenesNow =
            listIndexScenesBonus[std::size_t(engine::Random::Range(0, int(listIndexScenesBonus.size())))];
    const std::vector<std::string>* codes = SceneCodes();
    runCodeTerrain = codes ? int(codes->size()) - 1 : 0;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i)
        AddNewTerrain(true);
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        // Passing the limit ends the timer, as this return schedules no further call. A tick can
        // overshoot by one step, which the next tick cuts back.
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;
        }
        Modules::speedGame += stepSpeedMove;
    }
    // Rescheduled outside play too, so the ramp resumes by itself when play does.
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Starting from 0, thirteen calls give 9.75 and the fourteenth gives 10.5, which ends the ramp
// unless the turn cancels it earlier.
void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame >= 10) return;
    Invoke("UpdateSpeedBack", 0.25f);
}

std::string TerrainController::FormatScore(float score) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%07d", engine::RoundToInt(score));
    return buffer;
}

void TerrainController::LateUpdate() {
    // 1. The slide back after a crash, a fixed step per frame.
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) {
        GameObject* first = listShowTerrain.empty() ? nullptr : listShowTerrain.front().get();
        if (first) {
            // The start is recorded once, before the first step. With the default values twelve
            // steps make exactly 3.0, which is not beyond distanEffect, so the thirteenth ends the
            // slide.
            if (!Modules::getPointFirst) {
                Modules::getPointFirst = true;
                pointFirst = first->transform().position().z;
            }
            for (const auto& s : listShowTerrain)
                if (s) s->transform().Translate({0, 0, speedEffect});
            if (first->transform().position().z > pointFirst + distanEffect)
                Modules::runGameOverEffect = true;
        }
    }
    // 2. Only while running (or moving onto the bonus road), and not under the bonus backdrop.
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeSelf() &&
        !Modules::runAffterDownBonus)
        return;
    if (listShowTerrain.empty()) return;
    // 3. Motion.
    const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * engine::Time::deltaTime;
    for (const auto& s : listShowTerrain)
        if (s) s->transform().Translate({0, 0, -float(runFront) * d});
    // 4. Recycling, at most one segment a frame.
    if (runFront >= 1) {
        // Waits until the segment's far edge is destanShowMore behind the origin: with length 60
        // and 15 more, at z -45. It leaves the list before the call, so the new segment is placed
        // against the remaining chain.
        GameObject* first = listShowTerrain.front().get();
        TerrainInformation* info = InfoAt(listShowTerrain.front());
        if (first && info &&
            first->transform().position().z <= -0.5f * info->lengthTerrain - destanShowMore) {
            first->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    } else {
        // Going backwards, the newest segment triggers the change once its centre reaches
        // -destanShowMore, while the oldest, furthest along +z, is the one removed.
        GameObject* last = listShowTerrain.back().get();
        if (last && last->transform().position().z >= -destanShowMore) {
            if (GameObject* first = listShowTerrain.front().get()) first->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    }
    // 5. No score during the guide or the bonus lay-out.
    if (Modules::gameGuide == "YES" || runFront < 0) return;
    // 6. Score.
    Modules::scorePlayer += d * pointBySpeed * float(Modules::xPointPlayer);
    if (Modules::textScorePlay) Modules::textScorePlay->text = FormatScore(Modules::scorePlayer);
    // 7. The next rival to beat.
    UpdateRivalPanel();
}

// The rival lists run in parallel with the current rival last. With scores 900, 500, 200 and a
// target of 200, reaching 200 makes 500 the target and drops the last entry. At most one rival is
// passed per call.
void TerrainController::UpdateRivalPanel() {
    GameObject* panel = Modules::panelHighScoreNow.get();
    if (!panel || !panel->activeSelf()) return;
    if (Modules::scorePlayer < Modules::totalScoreNow) {
        if (Modules::textHighScore)
            Modules::textHighScore->text =
                std::to_string(engine::RoundToInt(Modules::totalScoreNow - Modules::scorePlayer));
        return;
    }
    ui::Image* avatar = nullptr;
    if (GameObject* a = panel->FindChild("Avatar")) avatar = a->GetComponent<ui::Image>();
    // Taken before the panel's sprite is replaced, so the effect shows the rival just beaten.
    ui::SpritePtr picture = avatar ? avatar->sprite : nullptr;
    ui::Label* nameLabel = nullptr;
    if (GameObject* t = panel->FindChild("TextHighScore")) nameLabel = t->GetComponent<ui::Label>();
    if (Modules::fbHighScore.empty()) {
        CreateEffectAvatar(picture, AllLanguages::playHighScore[std::size_t(Modules::indexLanguage)]);
        panel->SetActive(false);
        return;
    }
    CreateEffectAvatar(picture, Modules::fbNameEnemy.empty() ? std::string() : Modules::fbNameEnemy.back());
    const std::size_t n = Modules::fbHighScore.size();
    // The last rival has no successor, so the panel closes, and the active check above then ends
    // later calls.
    if (n < 2) {
        panel->SetActive(false);
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        if (Modules::fbAvatarEnemy.size() >= 2)
            LoadImage(Modules::fbAvatarEnemy[Modules::fbAvatarEnemy.size() - 2]);
        if (nameLabel && Modules::fbNameEnemy.size() >= 2) {
            std::string upper = Modules::fbNameEnemy[Modules::fbNameEnemy.size() - 2];
            for (char& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            nameLabel->text = upper;
        }
        // Entry n - 2 is read before the lists are shortened below; after that it would be n - 1.
        Modules::totalScoreNow = Modules::fbHighScore[n - 2];
    }
    if (!Modules::fbHighScore.empty()) Modules::fbHighScore.pop_back();
    if (!Modules::fbNameEnemy.empty()) Modules::fbNameEnemy.pop_back();
    if (!Modules::fbAvatarEnemy.empty()) Modules::fbAvatarEnemy.pop_back();
}

void TerrainController::CreateEffectAvatar(const ui::SpritePtr& newSprite, const std::string& newName) {
    // A call within 0.2 seconds of the last effect is dropped, not queued, while the panel still
    // moves on to the next rival.
    if (engine::Time::time - oldTimeEffect < 0.2f) return;
    oldTimeEffect = float(engine::Time::time);
    if (!effectAvatar) return;
    GameObject* copy = engine::Instantiate(*effectAvatar, containEffectAvatar.get());
    if (GameObject* a = copy->FindChild("Avatar"))
        if (auto* image = a->GetComponent<ui::Image>()) image->sprite = newSprite;
    if (GameObject* t = copy->FindChild("TextHighScore"))
        if (auto* label = t->GetComponent<ui::Label>()) label->text = newName;
    engine::Destroy(copy, 1.0f);
}

void TerrainController::LoadImage(const std::string& url) {
    // Throttled like the game's other picture requests; until a picture arrives the panel keeps
    // the one it shows.
    if (engine::Time::time - oldTimeLoad < 0.2f) return;
    oldTimeLoad = float(engine::Time::time);
    GameObject* panel = Modules::panelHighScoreNow.get();
    GameObject* a = panel ? panel->FindChild("Avatar") : nullptr;
    if (ui::Image* avatar = a ? a->GetComponent<ui::Image>() : nullptr)
        StartRoutine(avatars::Load(url, avatar));
}

void TerrainController::GetListCodeTerrainNow() {
    for (const auto& s : listShowTerrain) {
        TerrainInformation* info = InfoAt(s);
        if (!info) continue;
        if (!listCodeTerrain.empty()) listCodeTerrain += ';';
        listCodeTerrain += info->codeTerrain;
    }
}

engine::Vec4 TerrainController::GetPointRunTerrain() {
    // On the bonus road there is no resume point: a negative position keeps the stored one.
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
        listIndexScenesNormal.end())
        return {0, -1, 0, 0};
    const float x = float(indexScenesNow);
    listCodeTerrain.clear();
    float w = 0;
    if (Modules::mainCharacter)
        if (auto* hero = Modules::mainCharacter->GetComponent<HeroController>()) w = hero->GetGroundNear();
    // Steps back from the next position to the first one shown: next 10 with four shown gives 6.
    // After a wrap, next 2 gives -2, which a pool of 20 turns into 18; the guide wraps at its own
    // shorter cycle.
    int y = runCodeTerrain - maxShowTerrainFront;
    if (y < 0) {
        const std::vector<Ref<GameObject>>* pool = ScenePool();
        y += Modules::gameGuide == "YES" ? maxShowTerrainFront : (pool ? int(pool->size()) : 0);
    }
    if (listShowTerrain.size() >= 2) {
        TerrainInformation* first = InfoAt(listShowTerrain[0]);
        TerrainInformation* second = InfoAt(listShowTerrain[1]);
        // A run can't resume on this segment, so the nearest earlier one with supportMenu is taken
        // from its start. The saved codes stay empty because they belong to other positions; -1
        // means none was found.
        if (first && !first->supportMenu) {
            const std::vector<Ref<GameObject>>* pool = ScenePool();
            int found = -1;
            for (int p = y - 1; p >= 0 && pool && found < 0; --p) {
                TerrainInformation* info = p < int(pool->size()) ? InfoAt((*pool)[std::size_t(p)]) : nullptr;
                if (info && info->supportMenu) found = p;
            }
            return {x, float(found), 0, 0};
        }
        // The second segment's near edge is less than destanShowMore ahead: with length 60, its
        // centre is below 45. The resume point goes back to the start of the first segment.
        if (first && second && !second->supportMenu &&
            second->transform().position().z < 0.5f * second->lengthTerrain + destanShowMore) {
            GetListCodeTerrainNow();
            return {x, float(y), 0, 0};
        }
    }
    GameObject* first = listShowTerrain.empty() ? nullptr : listShowTerrain.front().get();
    const float z = first ? first->transform().position().z : 0;
    GetListCodeTerrainNow();
    return {x, float(y), z, w};
}
