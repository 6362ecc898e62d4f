/*
 * Keeps Box2D boxes and canvas rectangles in step. A body looks up the current physics object when
 * it starts, builds its box from its rectangle and joins the list walked at each fixed step. The
 * step pulls positions from the rectangles, simulates, then pushes the results back, so other code
 * may move a panel between steps. Only positions go back: a body's turning never reaches its
 * panel.
 */
#include "platform/ui/Physics2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/ui/RectTransform.h"

namespace ui {

namespace {
constexpr float kUnitsPerMetre = 100;
Physics2D* g_current = nullptr;

b2Vec2 ToBox(engine::Vec2 v) {
    return {v.x / kUnitsPerMetre, v.y / kUnitsPerMetre};
}
engine::Vec2 FromBox(b2Vec2 v) {
    return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}
}  // namespace

// gravity is declared before world_, so its default is already set when the world is made from it:
// -981 units become -9.81 metres.
Physics2D::Physics2D() : world_(std::make_unique<b2World>(ToBox(gravity))), previous_(g_current) {
    g_current = this;
    engine::World::Current().AddSystem(this);
}

Physics2D::~Physics2D() {
    for (Body2D* b : bodies_)
        b->DestroyBody();
    if (engine::World::HasCurrent()) engine::World::Current().RemoveSystem(this);
    g_current = previous_;
}

Physics2D* Physics2D::Current() {
    return g_current;
}

void Physics2D::Attach(Body2D* body) {
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void Physics2D::Detach(Body2D* body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

void Physics2D::ObjectFreed(engine::Object* object) {
    if (auto* b = dynamic_cast<Body2D*>(object)) {
        b->DestroyBody();
        Detach(b);
    }
}

void Physics2D::FixedStep(float dt) {
    // Copied in before each step, so a change to the public field takes effect at the next one.
    world_->SetGravity(ToBox(gravity));
    // Panels may have been moved by code (a layout, an animation): start from where they are.
    for (Body2D* b : bodies_)
        b->PullFromRect();
    world_->Step(dt, 8, 3);
    for (Body2D* b : bodies_)
        b->PushToRect();
}

// Copies the settings only: body_ and started_ keep their defaults, so a copy makes its own box at
// its own Start instead of sharing one that both would destroy.
Body2D::Body2D(const Body2D& other)
    : engine::BehaviourT<Body2D>(other),
      isStatic(other.isStatic),
      gravityScale(other.gravityScale),
      mass(other.mass),
      fixedRotation(other.fixedRotation),
      friction(other.friction) {}

Body2D::~Body2D() {
    DestroyBody();
}

void Body2D::CreateBody() {
    Physics2D* p = Physics2D::Current();
    RectTransform* rt = GetRect(gameObject());
    // Also stops a second box when one already exists.
    if (!p || !rt || body_) return;
    Rect r = rt->CanvasRect();
    engine::Vec3 s = transform().lossyScale();
    b2BodyDef def;
    def.type = isStatic ? b2_staticBody : b2_dynamicBody;
    def.position = ToBox(r.center());
    def.fixedRotation = fixedRotation;
    def.gravityScale = gravityScale;
    body_ = p->world().CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half sizes: a width of 200 units at scale 1 gives 1 metre. The lower limit
    // keeps an empty rectangle from making a degenerate box.
    box.SetAsBox(std::max(0.01f, r.width * std::fabs(s.x) * 0.5f / kUnitsPerMetre),
                 std::max(0.01f, r.height * std::fabs(s.y) * 0.5f / kUnitsPerMetre));
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = friction;
    float area = std::max(1e-4f, (r.width / kUnitsPerMetre) * (r.height / kUnitsPerMetre));
    fixture.density = mass / area;
    body_->CreateFixture(&fixture);
    p->Attach(this);
}

// Disabling, destruction and the destructor may all come here in turn; clearing body_ makes the
// later calls do nothing.
void Body2D::DestroyBody() {
    if (!body_) return;
    if (Physics2D* p = Physics2D::Current()) {
        p->world().DestroyBody(body_);
        p->Detach(this);
    }
    body_ = nullptr;
}

// Made at Start, so the creator's settings (static or not, mass) are in; again on re-activation.
void Body2D::Start() {
    started_ = true;
    CreateBody();
}
void Body2D::OnEnable() {
    if (started_) CreateBody();
}
void Body2D::OnDisable() {
    DestroyBody();
}
void Body2D::OnDestroy() {
    DestroyBody();
}

// Without a body, as before Start, the force is dropped. The true wakes a sleeping body, which
// would otherwise ignore it.
void Body2D::AddForce(engine::Vec2 force) {
    if (body_) body_->ApplyForceToCenter(ToBox(force), true);
}

void Body2D::AddImpulse(engine::Vec2 impulse) {
    if (body_) body_->ApplyLinearImpulseToCenter(ToBox(impulse), true);
}

engine::Vec2 Body2D::velocity() const {
    return body_ ? FromBox(body_->GetLinearVelocity()) : engine::Vec2{};
}

void Body2D::SetVelocity(engine::Vec2 v) {
    if (body_) body_->SetLinearVelocity(ToBox(v));
}

bool Body2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void Body2D::PullFromRect() {
    RectTransform* rt = GetRect(gameObject());
    if (!body_ || !rt) return;
    b2Vec2 want = ToBox(rt->CanvasRect().center());
    b2Vec2 have = body_->GetPosition();
    // The tolerance is 0.01 canvas units, so rounding from the last write-back does not count as a
    // move.
    if (std::fabs(want.x - have.x) > 1e-4f || std::fabs(want.y - have.y) > 1e-4f)
        body_->SetTransform(want, body_->GetAngle());
}

void Body2D::PushToRect() {
    RectTransform* rt = GetRect(gameObject());
    if (!body_ || !rt || isStatic) return;
    engine::Vec2 centre = FromBox(body_->GetPosition());
    engine::Vec2 now = rt->CanvasRect().center();
    // Adds the difference of centres, since the anchored position is measured from the anchors: a
    // centre falling from 310 to 300 lowers it by 10.
    rt->SetAnchoredPosition(rt->anchoredPosition() + (centre - now));
}

}  // namespace ui
