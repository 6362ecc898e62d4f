// A small physics scene for the tests: an engine world with its physics, boxes made in one line,
// and a behaviour that writes down every contact and trigger callback it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

struct ContactEntry {
    std::string kind;   // "enter", "exit" or "trigger"
    std::string other;  // the other object's name (for a trigger: the other collider's object)
    std::vector<engine::ContactPoint> points;
};

class ContactRecorder : public engine::BehaviourT<ContactRecorder> {
public:
    std::vector<ContactEntry> entries;

    void OnCollisionEnter(const engine::Collision& c) override { Add("enter", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(engine::Component& other) override {
        entries.push_back({"trigger", other.gameObject().name, {}});
    }

    int Count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const ContactEntry& e : entries)
            n += e.kind == kind && (other.empty() || e.other == other);
        return n;
    }
    const ContactEntry* First(const std::string& kind) const {
        for (const ContactEntry& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }

private:
    void Add(const char* kind, const engine::Collision& c) {
        entries.push_back({kind, c.gameObject->name, {c.contacts, c.contacts + c.contactCount}});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::World world;
    physics::PhysicsWorld physics{world};

    // An object with a box collider of `size` at `position`.
    engine::GameObject* Box(const std::string& name, engine::Vec3 position,
                            engine::Vec3 size = engine::Vec3::One(), engine::GameObject* parent = nullptr) {
        engine::GameObject* go = world.CreateObject(name, parent);
        go->transform().SetLocalPosition(position);
        go->AddComponent<physics::BoxCollider>()->size = size;
        return go;
    }
    engine::GameObject* Trigger(const std::string& name, engine::Vec3 position,
                                engine::Vec3 size = engine::Vec3::One(),
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* go = Box(name, position, size, parent);
        go->GetComponent<physics::BoxCollider>()->isTrigger = true;
        return go;
    }
    // The ground the other tests stand on: 20 x 1 x 20 with its top at y = 0.5.
    engine::GameObject* Ground() { return Box("Ground", {0, 0, 0}, {20, 1, 20}); }
    physics::Rigidbody* Body(engine::GameObject* go, bool gravity = true) {
        auto* body = go->AddComponent<physics::Rigidbody>();
        body->useGravity = gravity;
        return body;
    }
    static ContactRecorder* Recorder(engine::GameObject* go) { return go->AddComponent<ContactRecorder>(); }

    // Fixed steps of 0.02 s, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02f);
    }
    void Seconds(float s) { Steps(int(s / 0.02f + 0.5f)); }

    bool RayDown(engine::Vec3 from, physics::RaycastHit& hit) {
        return physics.Raycast(from, {0, -1, 0}, hit);
    }
};
