// The camera's fog during a balloon flight: every fixed step of the flight the fog closes in
// and the distant city backdrop fades out as the hero climbs, hiding the world while the next
// scene is laid out below; both come back at the landing (ResetValue).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/SceneComponents.h"

class ChangeHeightFog : public engine::BehaviourT<ChangeHeightFog> {
public:
    float fogStart = 70.0f, fogEnd = 130.0f;  // the fog start and end last applied to the camera

    float maxHeight = 50.0f;            // hero height at which the fog is closest
    engine::Vec2 fogOrigin{70, 130};    // the ground-level fog start and end
    engine::Vec2 fogMinValue{0, 30};    // the closest the fog start and end come
    render::MaterialPtr matBGFakeCity;  // the distant city backdrop, shared by all its pieces
    engine::Color colorOrigin = engine::Color::White();

    void ResetValue();
    void Awake() override;
    void FixedUpdate() override;

private:
    void Apply(float start, float end, float alpha);
    engine::Ref<render::SceneCamera> camera_;
};
