/*
 * Decides whether a barrier appears, then moves and sounds it during play. CallStart either hides
 * the object or arms it through `startNow`; FixedUpdate does nothing until then. An armed barrier
 * moves once it is in range, gets one chance to sound its horn, and hides when far enough behind.
 * ResetBarrier disarms it.
 */
#include "world/BarrierController.h"

#include <cmath>

#include "core/Modules.h"
#include "core/SoundCues.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "world/StartDisplay.h"
#include "world/TerrainController.h"

void BarrierController::Hide() {
    gameObject().SetActive(false);
}

float BarrierController::FairStartReach() const {
    float road = 0;
    if (engine::GameObject* camera = Modules::MainCamera())
        if (auto* terrain = camera->GetComponent<TerrainController>()) road = terrain->numEditSpeed;
    // `speedMove` is a distance per fixed step, so dividing by the step time gives a speed per
    // second: -0.1 at a step of 0.02 adds 5. A barrier that stands still or moves away adds
    // nothing.
    const float own = speedMove < 0 ? -speedMove / engine::Time::fixedDeltaTime : 0;
    // The hero's own depth: a barrier touching it is reached at once.
    constexpr float heroDepth = 2.0f;
    return kFairStartSeconds * (road + own) * Modules::speedGame + heroDepth;
}

void BarrierController::CallStart() {
    if (Modules::gameGuide == "YES") return Hide();
    const engine::Vec3 at = transform().position();
    const float nearEnd = at.z - 0.5f * lengthBarrier;
    const bool clearOfHero = nearEnd > Modules::rangeTakeOff;
    // Every run begins in the middle lane, and with no move made yet the hero must not meet
    // anything there before the player has had the fair-start time to react.
    const bool fairStart = std::fabs(at.x) >= kLaneReach || nearEnd > FairStartReach();
    switch (Modules::statusGame) {
        case StatusGame::play:
            break;
        case StatusGame::menu:
        case StatusGame::start:
            if (!clearOfHero || !fairStart) return Hide();
            break;
        case StatusGame::flyScene:
            if (!clearOfHero) return Hide();
            break;
        case StatusGame::bonusEffect:
            if (!Modules::useBonus && !clearOfHero) return Hide();
            break;
        default:
            return Hide();
    }
    // During a rocket or cable ride only barriers longer than `kShortLength` stay.
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= kShortLength) return Hide();

    if (engine::Random::Range(0, 100) < percentShow) {
        if (engine::GameObject* lights = listLights.get()) lights->SetActive(false);
        // Cleared along with the lights so that a barrier used again can sound its horn again.
        statusPlay = false;
        startNow = true;
        return;
    }
    StartDisplay(objectOther.get());
    Hide();
}

void BarrierController::ResetBarrier() {
    startNow = false;
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    engine::Vec3 position = transform().position();
    const float nearEnd = position.z - 0.5f * lengthBarrier;

    if (nearEnd <= Modules::rangeRunObj && speedMove != 0) {
        position.z += speedMove * Modules::speedGame;
        transform().SetPosition(position);
    }
    // This puts the far end `rangeHireBack` plus `farMoreHide` behind zero: with a length of 10
    // and 5 for the two together, the near end must reach -15, the far end -5.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        Hide();
        return;
    }
    if (statusPlay || position.z > distancePlay) return;

    // Considered once per pass: a barrier in another lane stays silent even if the hero moves over.
    statusPlay = true;
    const engine::GameObject* hero = Modules::mainCharacter.get();
    if (!hero) return;
    const engine::Vec3 heroAt = hero->transform().position();
    if (std::fabs(heroAt.y - position.y) >= kHeightReach || std::fabs(heroAt.x - position.x) >= kLaneReach)
        return;
    if (engine::Random::Range(0, 100) >= percentPlay) return;
    if (audioHorn) {
        Modules::PlayAudioClipFree(audioHorn, false);
        SoundCues::Heard(SoundCue::trainHorn, SoundCues::SideOf(position.x, heroAt.x, CueSide::ahead));
    }
    if (engine::GameObject* lights = listLights.get()) lights->SetActive(true);
}
