// 2D physics for interface panels (Box2D): the power-up timer bars and the consumable buttons
// are boxes that fall and stack in their columns on static floors and walls. Bodies work in
// canvas units (100 units to Box2D's metre) and follow the fixed step; their positions are
// written back to the panels' rectangles after each step.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

class b2World;
class b2Body;

namespace ui {

class Body2D;

class Physics2D : public engine::EngineSystem {
public:
    // Registers itself with the current world for fixed steps.
    Physics2D();
    ~Physics2D() override;
    static Physics2D* Current();

    engine::Vec2 gravity{0, -981};  // canvas units per second squared (one Box2D "g")

    void FixedStep(float dt) override;
    void ObjectFreed(engine::Object* object) override;

    b2World& world() { return *world_; }
    void Attach(Body2D* body);
    void Detach(Body2D* body);

private:
    std::unique_ptr<b2World> world_;
    std::vector<Body2D*> bodies_;
    Physics2D* previous_ = nullptr;
};

// A box the size of the object's rectangle. Dynamic bodies fall and stack; static ones are
// floors and walls.
class Body2D : public engine::BehaviourT<Body2D> {
public:
    bool isStatic = false;
    float gravityScale = 1;
    float mass = 1;
    bool fixedRotation = true;
    float friction = 0.2f;

    Body2D() = default;
    Body2D(const Body2D& other);
    ~Body2D() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A force in canvas units (applied over the next step) and an instant change of velocity.
    void AddForce(engine::Vec2 force);
    void AddImpulse(engine::Vec2 impulse);
    engine::Vec2 velocity() const;
    void SetVelocity(engine::Vec2 v);
    bool isAwake() const;

    // Called by Physics2D.
    void PullFromRect();
    void PushToRect();
    void DestroyBody();

private:
    void CreateBody();
    b2Body* body_ = nullptr;
    bool started_ = false;
};

}  // namespace ui
