// The resume countdown after a pause: "Start in" and a big number that beats 3, 2, 1 while time
// is still stopped; on the last beat time runs again and the countdown goes away.
//
// Scene shape: the countdown number is a template with an UpdateCountTime, its own label and an
// animator in unscaled time whose every beat calls "UpdateValueCount".
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class MessageTimeCount : public engine::BehaviourT<MessageTimeCount> {
public:
    engine::Ref<engine::GameObject> effectTimeShow;  // template of the countdown number
    engine::Vec3 pointShow{0, -35, 0};
    int numberBegin = 3;
    engine::Ref<ui::Label> textStartIn;

    // Puts a fresh number under this dialog, counting from numberBegin.
    void StartCount();

    KD_CALLABLE_TABLE(MessageTimeCount) { KD_BIND(StartCount); }
};

class UpdateCountTime : public engine::BehaviourT<UpdateCountTime> {
public:
    engine::Ref<engine::GameObject> parentMe;  // hidden when the count ends
    int timeBegin = 3;
    engine::Ref<ui::Label> myText;

    void Start() override;
    // One beat: one less; at 0 the game runs again.
    void UpdateValueCount();

    KD_CALLABLE_TABLE(UpdateCountTime) { KD_BIND(UpdateValueCount); }

private:
    void ShowValue();
};
