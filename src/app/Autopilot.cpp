#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/SceneQueries.h"
#include "core/Modules.h"
#include "hero/HeroController.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/ItemInformation.h"
#include "world/TerrainController.h"
#include "world/TerrainInformation.h"

namespace app {

namespace {

using engine::Vec3;

constexpr float kLook = 70;  // how far down a lane the autopilot looks
constexpr float kLaneWidth = 5;

// The world's speed towards the hero, in units a second.
float WorldSpeed() {
    float perSecond = 30;
    if (engine::GameObject* camera = Modules::MainCamera())
        if (const auto* terrain = camera->GetComponent<TerrainController>())
            perSecond = terrain->numEditSpeed;
    return std::max(1.0f, perSecond * Modules::speedGame * std::max(Modules::speedAddMoreUse, 0.25f));
}

// The height the hero runs at: its own while on the ground, else what it will come down on.
float GroundUnder(const HeroController& hero) {
    const Vec3 p = hero.transform().position();
    if (hero.doneJumpHero && !hero.checkFalling) return p.y;
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    physics::RaycastHit hit;
    if (world && world->Raycast({p.x, p.y + 0.3f, 0}, -Vec3::Up(), hit, 30)) return hit.point.y;
    return 0;
}

}  // namespace

Autopilot::Autopilot() : Autopilot(Options{}) {}
Autopilot::Autopilot(Options options) : options_(options) {
    metAt_.fill(-1);
}

// Every half second of play, the live pickups up to 40 units ahead on the shown segments.
void Autopilot::NoteMet() {
    sinceLookout_ = 0;
    engine::GameObject* camera = Modules::MainCamera();
    const auto* terrain = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!terrain) return;
    std::vector<ItemInformation*>& items = lookout_;
    for (const auto& segment : terrain->listShowTerrain) {
        if (!segment) continue;
        items.clear();
        segment->GetComponentsInChildren(items, false);
        for (const ItemInformation* item : items) {
            const float z = item->transform().position().z;
            const std::size_t kind = std::size_t(item->typeItem);
            if (item->startNow && z > 0 && z < 40 && kind < metAt_.size() && metAt_[kind] < 0)
                metAt_[kind] = runSeconds_;
        }
    }
}

// What stands in the hero's lane just where it is: the thing it crashed into, named by its
// segment's code, so the segment can be looked at.
void Autopilot::NoteCrash() {
    const HeroController* hero = HeroController::Main();
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    if (!hero || !world) return;
    const Vec3 p = hero->transform().position();
    const std::uint32_t barriers = engine::Layers::Mask({"Trel-Barrier"});
    std::string what = "?";
    for (float h : {0.5f, 1.6f, 2.7f, 3.9f}) {
        physics::RaycastHit hit;
        if (!world->Raycast({p.x, p.y + h, -1.5f}, Vec3::Forward(), hit, 4.0f, barriers)) continue;
        const auto* info = hit.gameObject->GetComponent<BarrierInformation>();
        if (info && (info->isWallLeft || info->isWallRight)) continue;
        engine::GameObject* barrier = info ? info->parentBarrier.get() : nullptr;
        what = barrier ? barrier->name : hit.gameObject->name;
        for (engine::GameObject* o = hit.gameObject; o; o = o->parent())
            if (const auto* segment = o->GetComponent<TerrainInformation>()) {
                what = segment->codeTerrain + "/" + what;
                break;
            }
        break;
    }
    crashes_ += " " + what + "@" + std::to_string(int(runSeconds_));
}

std::string Autopilot::MetReport() const {
    std::string out;
    for (std::size_t k = 0; k < metAt_.size(); ++k)
        if (metAt_[k] >= 0) {
            if (!out.empty()) out += ' ';
            out += std::string(NameOf(TypeItems(k))) + "@" + std::to_string(int(metAt_[k]));
        }
    if (!crashes_.empty()) out += "; crashed" + crashes_;
    return out;
}

bool Autopilot::TapButton(const char* name) {
    ui::Button* button = FindButtonNamed(name);
    return button && TapButton(*button);
}

bool Autopilot::TapButton(ui::Button& button) {
    const ui::RectTransform* rect = ui::GetRect(button.gameObject());
    if (!rect) return false;
    const ui::Rect r = rect->CanvasRect();
    // Canvas rectangles run from the bottom left; a tap is given from the top left.
    const engine::Vec2 centre = r.center();
    const engine::Vec2 at{centre.x, 800 - centre.y};
    // Only what a finger would reach: the button (or a part of it) must be on top there.
    engine::GameObject* hit = ui::EventSystem::HitTest(centre);
    bool onTop = false;
    for (engine::GameObject* o = hit; o && !onTop; o = o->parent())
        onTop = o == &button.gameObject();
    if (!onTop) return false;
    input::Input::QueueTap(at);
    sinceInput_ = 0;
    return true;
}

void Autopilot::BeforeFrame(float frameSeconds) {
    sinceInput_ += frameSeconds;
    const bool playing = Modules::statusGame == StatusGame::play;
    if (wasPlaying_ && Modules::statusGame == StatusGame::over) NoteCrash();
    wasPlaying_ = playing;
    if (Modules::statusGame != StatusGame::menu && Modules::statusGame != StatusGame::over) {
        runSeconds_ += frameSeconds;
        sinceLookout_ += frameSeconds;
        if (sinceLookout_ >= 0.5f) NoteMet();
    }
    if (input::Input::Busy()) return;
    // In a run, react as quickly as a swipe can follow a swipe; elsewhere give each screen a
    // moment, as a person would, and let its opening animation end.
    if (sinceInput_ < (Modules::statusGame == StatusGame::play ? 0.1f : 0.35f)) return;

    switch (Modules::statusGame) {
        case StatusGame::play:
            Play();
            return;
        case StatusGame::start:
        case StatusGame::flyScene:
        case StatusGame::bonusEffect:
            return;
        case StatusGame::over:
            // Buy a revival only while the run's allowance and the keys last; else the offer
            // runs out by itself.
            if (FindButtonNamed("ButtonSaveMeClick")) {
                if (revivesThisRun_ < options_.revivesPerRun &&
                    Modules::totalKey >= Modules::KeyCostSaveMe() && TapButton("ButtonSaveMeClick"))
                    ++revivesThisRun_;
                return;
            }
            if (TapButton("ButtonCancel") || TapButton("ButtonCloseBox")) return;
            break;
        default:
            break;
    }
    // After a run: the score page, the leaderboard, the pages still to come, then the menu's tap
    // to play.
    if (TapButton("TapToContinue") || TapButton("ButtonGoHomeClick") || TapButton("ButtonBackClick") ||
        TapButton("ButtonCloseBox"))
        return;
    if (Modules::statusGame != StatusGame::menu) return;
    if (TapButton("ClickPlayGame")) {
        revivesThisRun_ = 0;
        runSeconds_ = 0;
        metAt_.fill(-1);
        crashes_.clear();
        return;
    }
    // Something covers the play button: the rate offer, a free offer, the settings, the
    // language list, a page still to come... Whatever it is, it has a way out a finger can reach.
    CloseWhatCovers();
}

bool Autopilot::CloseWhatCovers() {
    std::vector<ui::Button*> buttons;
    for (engine::GameObject* root : engine::World::Current().Roots())
        root->GetComponentsInChildren(buttons);
    for (ui::Button* b : buttons) {
        if (!b->isActiveAndEnabled() || !b->interactable || !b->onClick) continue;
        const std::string& name = b->gameObject().name;
        const bool wayOut = name.find("Close") != std::string::npos ||
                            name.find("Cancel") != std::string::npos ||
                            name.find("Okay") != std::string::npos || name.starts_with("ButtonBack");
        if (wayOut && TapButton(*b)) return true;
    }
    return false;
}

void Autopilot::Play() {
    const HeroController* hero = HeroController::Main();
    if (!hero) return;
    if (Modules::gameGuide == "YES") {
        Guide();
        return;
    }
    Steer();
}

void Autopilot::Guide() {
    const HeroController* hero = HeroController::Main();
    const bool idle = hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero && !hero->isDown &&
                      !hero->checkFalling;
    if (!idle || sinceInput_ < 0.6f) return;
    switch (Modules::stepGuide) {
        case 0:
            input::Input::QueueSwipe(input::Swipe::left);
            break;
        case 1:
            input::Input::QueueSwipe(input::Swipe::right);
            break;
        case 2:
            input::Input::QueueSwipe(input::Swipe::up);
            break;
        case 3:
            input::Input::QueueSwipe(input::Swipe::down);
            break;
        case 4:
            input::Input::QueueDoubleTap();
            break;
        default:
            TapButton("PanelShowBuyItems(Clone)");
            return;
    }
    sinceInput_ = 0;
}

Autopilot::LaneView Autopilot::Look(int lane) const {
    LaneView view;
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    const HeroController* hero = HeroController::Main();
    if (!world || !hero) return view;
    const float y = GroundUnder(*hero);
    const float x = float(lane) * kLaneWidth;
    const std::uint32_t barriers = engine::Layers::Mask({"Trel-Barrier"});
    for (float h : {0.5f, 1.6f, 2.7f, 3.9f}) {
        physics::RaycastHit hit;
        if (!world->Raycast({x, y + h, 0.6f}, Vec3::Forward(), hit, kLook, barriers)) continue;
        if (hit.distance >= view.distance) continue;
        const auto* info = hit.gameObject->GetComponent<BarrierInformation>();
        if (info && (info->isWallLeft || info->isWallRight)) continue;
        const physics::Bounds box = hit.collider->bounds();
        Lane kind = Lane::blocked;
        if (info && info->typeBarrier == TypeBarrier::neverFall)
            kind = Lane::free;  // a ramp: run up it
        else if (info && info->typeBarrier == TypeBarrier::slowSpeed)
            kind = Lane::jump;
        else if (box.min.y - y >= 2.0f)
            kind = Lane::roll;
        else if (box.max.y - y <= 1.9f)
            kind = Lane::jump;
        if (kind == Lane::free) continue;
        view.distance = hit.distance;
        view.kind = kind;
        view.top = box.max.y - y;
        // A moving train comes on towards the hero at its own pace as well.
        view.closing = 0;
        for (engine::GameObject* o = hit.gameObject; o; o = o->parent())
            if (const auto* barrier = o->GetComponent<BarrierController>()) {
                view.closing =
                    std::max(0.0f, -barrier->speedMove * Modules::speedGame / engine::Time::fixedDeltaTime);
                break;
            }
    }
    // A gap in the ground (the quay's broken boards, the bonus road's missing tiles) is jumped
    // like a low barrier standing at its near edge.
    const std::uint32_t ground = engine::Layers::Mask({"Trel-Terrain"});
    for (float z = 1.0f; z < std::min(view.distance, 30.0f); z += 2.5f) {
        physics::RaycastHit below;
        if (world->Raycast({x, y + 2.0f, z}, -Vec3::Up(), below, 6.0f, ground)) continue;
        view.kind = Lane::jump;
        view.distance = z;
        view.top = 0;
        view.closing = 0;
        break;
    }
    if (view.kind == Lane::free) view.distance = 1e9f;
    // Coins ahead in reach of a short run.
    physics::RaycastHit coin;
    Vec3 from{x, y + 1.0f, 0.6f};
    for (int k = 0; k < 4; ++k) {
        if (!world->Raycast(from, Vec3::Forward(), coin, 30, physics::kAllLayers,
                            physics::QueryTriggers::collide))
            break;
        if (coin.distance > view.distance) break;
        if (const auto* item = coin.gameObject->GetComponent<ItemInformation>();
            item && item->typeItem == TypeItems::coin)
            ++view.coins;
        from = coin.point + Vec3{0, 0, 0.6f};
    }
    return view;
}

bool Autopilot::SideClear(int lane) const {
    physics::PhysicsWorld* world = physics::PhysicsWorld::Find(engine::World::Current());
    const HeroController* hero = HeroController::Main();
    if (!world || !hero || lane < -1 || lane > 1) return false;
    const float y = hero->transform().position().y;
    const float x = float(lane) * kLaneWidth;
    const std::uint32_t barriers = engine::Layers::Mask({"Trel-Barrier"});
    auto solid = [](const physics::RaycastHit& hit) {
        const auto* info = hit.gameObject->GetComponent<BarrierInformation>();
        return !info || info->typeBarrier != TypeBarrier::neverFall;
    };
    physics::RaycastHit hit;
    // Beside the hero from just behind it to where the lane change ends (a quarter second of
    // the world's travel), seen from both ends, and anything standing right there under a ray
    // from above (a ray does not see a box it starts inside).
    const float reach = 0.7f + 0.3f * WorldSpeed();
    if (world->Raycast({x, y + 1.0f, -0.7f}, Vec3::Forward(), hit, reach, barriers) && solid(hit))
        return false;
    if (world->Raycast({x, y + 1.0f, reach - 0.7f}, -Vec3::Forward(), hit, reach, barriers) && solid(hit))
        return false;
    if (world->Raycast({x, y + 8.0f, 0}, -Vec3::Up(), hit, 7.5f, barriers) && solid(hit)) return false;
    return true;
}

void Autopilot::Steer() {
    const HeroController* hero = HeroController::Main();
    if (!hero->doneBackHero || !hero->doneMoveLeftRight || HeroController::Flying()) return;
    const int lane = hero->numberLaneOld;
    if (lane < -1 || lane > 1) return;
    const float speed = WorldSpeed();
    const LaneView here = Look(lane);
    const float ttc = here.distance / (speed + here.closing);

    auto better = [&](int candidate, const LaneView& v) {
        return candidate >= -1 && candidate <= 1 && SideClear(candidate) &&
               (v.kind != Lane::blocked || v.distance > here.distance + 8);
    };
    auto moveTo = [&](int target) {
        input::Input::QueueSwipe(target < lane ? input::Swipe::left : input::Swipe::right);
        sinceInput_ = 0;
    };

    // Trains may come on towards the hero as well: dodge them early.
    if (here.kind == Lane::blocked && (ttc < 2.0f || here.distance < 30)) {
        int best = 0;
        float bestRoom = -1;
        for (int d : {-1, 1}) {
            const int candidate = lane + d;
            if (candidate < -1 || candidate > 1) continue;
            const LaneView v = Look(candidate);
            if (!better(candidate, v)) continue;
            const float room = v.kind == Lane::blocked ? v.distance : 1e6f + float(v.coins);
            if (room > bestRoom) {
                bestRoom = room;
                best = candidate;
            }
        }
        if (bestRoom >= 0) {
            moveTo(best);
            return;
        }
        // Boxed in: jump over it (a train's roof is just under a jump's top) when it is low
        // enough, else the board takes the crash, or a head start flies over it all.
        if (here.top <= 4.8f) {
            if (ttc < 0.36f && hero->doneJumpHero && !hero->checkFalling) {
                input::Input::QueueSwipe(input::Swipe::up);
                sinceInput_ = 0;
            }
            return;
        }
        if (ttc < 0.6f && !Modules::useSkis) {
            if (Modules::totalSkis > 0) {
                input::Input::QueueDoubleTap();
                sinceInput_ = 0;
            } else if (Modules::totalHeadStart > 0 && Modules::allowUseHoverbike) {
                TapButton("PanelShowBuyItems(Clone)");
            }
        }
        return;
    }
    if (here.kind == Lane::jump && ttc < 0.32f && hero->doneJumpHero && !hero->checkFalling) {
        input::Input::QueueSwipe(input::Swipe::up);
        sinceInput_ = 0;
        return;
    }
    if (here.kind == Lane::roll && ttc < 0.5f && !hero->isDown) {
        input::Input::QueueSwipe(input::Swipe::down);
        sinceInput_ = 0;
        return;
    }
    // Nothing to dodge soon: drift towards coins on a lane that stays free for a while.
    if (sinceInput_ < 0.8f || ttc < 1.2f) return;
    for (int d : {-1, 1}) {
        const int candidate = lane + d;
        if (candidate < -1 || candidate > 1) continue;
        const LaneView v = Look(candidate);
        if (v.coins > here.coins && v.kind == Lane::free && SideClear(candidate)) {
            moveTo(candidate);
            return;
        }
    }
}

}  // namespace app
