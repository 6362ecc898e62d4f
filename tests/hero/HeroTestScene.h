// A run in miniature for the hero's tests: a real world with physics, a hero built like the
// game's characters (body, collider child, ray point, clips of known lengths), a floor under
// it, and segments written in the track's own text form that slide towards the hero.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ModulesTestSupport.h"
#include "hero/HeroController.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "world/SegmentBuilder.h"
#include "world/SegmentFile.h"

namespace herotest {

// Moves its object towards the hero every frame, as the terrain moves the track.
class Slide : public engine::BehaviourT<Slide> {
public:
    float speed = 20;  // units per second
    void Update() override {
        engine::Vec3 p = transform().position();
        p.z -= speed * engine::Time::deltaTime;
        transform().SetPosition(p);
    }
};

inline engine::ClipPtr Clip(const char* name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->tracks.push_back(
        {"Body", {{0, {}, {}, engine::Vec3::One()}, {length, {0, 0.1f, 0}, {}, engine::Vec3::One()}}});
    return clip;
}

// A hero built like the game's characters: body, collider child, ray point, clips of known
// lengths, the feel's tuning. It becomes Modules::mainCharacter.
inline HeroController* BuildTestHero() {
    engine::GameObject* heroObject = engine::CreateObject("Hero");
    heroObject->transform().SetPosition({0, 0.02f, 0});
    auto* body = heroObject->AddComponent<physics::Rigidbody>();
    body->freezeRotation = true;
    auto* player = heroObject->AddComponent<engine::ClipPlayer>();
    engine::CreateObject("Body", heroObject);
    engine::GameObject* c = engine::CreateObject("myCollider", heroObject);
    c->transform().SetLocalPosition({0, 1.25f, 0});
    c->transform().SetLocalScale({1, 2.5f, 1});
    c->AddComponent<physics::BoxCollider>();
    engine::GameObject* ray = engine::CreateObject("PointCheckRay", heroObject);
    ray->transform().SetLocalPosition({0, 0.3f, 0});

    auto* hero = heroObject->AddComponent<HeroController>();
    hero->aniHero = player;
    hero->myCollider = c;
    hero->pointCheckRay = ray;
    hero->speedMoveLeftRight = 14;
    hero->speedMoveBack = 10;
    hero->speedJumpNormal = 8;
    hero->speedJumpPower = 9;
    hero->speedJumpRocket = hero->speedJumpJumper = hero->speedJumpCable = 8;
    hero->aniRunNormal = Clip("run", 0.7f);
    hero->aniJumpNormal = {Clip("jump", 4.2f)};
    hero->aniDownNormal = {Clip("roll", 2.4f)};
    hero->aniLeftNormal = Clip("left", 0.56f);
    hero->aniRightNormal = Clip("right", 0.56f);
    hero->aniFallNormal = Clip("fall", 1.5f);
    hero->aniDieFront = Clip("dieFront", 3);
    hero->aniDieBack = Clip("dieBack", 3);
    hero->aniDieBackScene = Clip("dieBackScene", 3);
    hero->aniDieCatch = Clip("dieCatch", 3);
    hero->aniSideLeft = Clip("sideLeft", 1.5f);
    hero->aniSideRight = Clip("sideRight", 1.5f);
    Modules::mainCharacter = heroObject;
    return hero;
}

class HeroScene : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        physics = std::make_unique<physics::PhysicsWorld>(world);
        physics->SetGravity({0, -30, 0});
        segments::SegmentBuilder::TerrainLayer();
        segments::SegmentBuilder::BarrierLayer();
        Modules::gameGuide = "NO";
        Modules::speedGame = 1;

        if (withFloor) MakeFloor();
        MakeHero();
    }

    void MakeFloor() {
        engine::GameObject* floor = engine::CreateObject("Floor");
        floor->layer = engine::Layers::NameToLayer("Trel-Terrain");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->transform().SetLocalScale({40, 1, 200});
        floor->AddComponent<physics::BoxCollider>();
    }

    // The hero of the test: one built here by default; a fixture may stand in the game's own.
    virtual HeroController* BuildHero() { return BuildTestHero(); }

    void MakeHero() {
        hero = BuildHero();
        heroObject = &hero->gameObject();
        player = hero->aniHero.get();

        saveMe = engine::CreateObject("MesSaveMeBox");
        saveMe->SetActive(false);
        Modules::mesSaveMeBox = saveMe;
    }
    void TearDown() override {
        Modules::mainCharacter = {};
        physics.reset();
        ModulesTest::TearDown();
    }

    // Starts a run as the main page does: play, then the hero's restart; the hero settles.
    void StartRun(int distanceEnemy = 2) {
        Modules::statusGame = StatusGame::play;
        Modules::distanceEnemy = distanceEnemy;
        hero->ReStart();
        Frames(10);
    }

    // One segment of the given rows (far rows first: lanes −1, 0, +1), its near edge `ahead`
    // units in front of the hero, sliding towards it.
    engine::GameObject* Segment(const std::string& rows, float ahead, float speed = 20) {
        const std::string text = "look city\nsegment T" + std::to_string(built_) +
                                 "\n  walls none\n  dressing no\n  rows\n" + rows + "  end\n";
        ++built_;
        segments::SegmentFile parsed = segments::ParseSegments(text, "test.seg");
        EXPECT_EQ(parsed.segments.size(), 1u) << text;
        if (parsed.segments.empty()) return nullptr;
        segments::SegmentBuilder builder(world);
        engine::GameObject* templ = builder.Build(parsed.segments[0]);
        engine::GameObject* copy = engine::Instantiate(*templ, nullptr);
        const float length = parsed.segments[0].length;
        copy->transform().SetPosition({0, 0, ahead + 0.5f * length});
        copy->AddComponent<Slide>()->speed = speed;
        return copy;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    // Frames until `done` holds (at most `limit` seconds); false when it never did.
    template <class F>
    bool Until(F done, float limit = 5) {
        for (int i = 0; i < int(limit * 60); ++i) {
            if (done()) return true;
            world.Frame(1.0f / 60.0f);
        }
        return done();
    }

    float X() const { return heroObject->transform().position().x; }
    float Y() const { return heroObject->transform().position().y; }

    bool withFloor = true;  // a fixture may stand the hero on the streamed track instead
    std::unique_ptr<physics::PhysicsWorld> physics;
    engine::GameObject* heroObject = nullptr;
    engine::ClipPlayer* player = nullptr;
    HeroController* hero = nullptr;
    engine::GameObject* saveMe = nullptr;

private:
    int built_ = 0;
};

}  // namespace herotest
