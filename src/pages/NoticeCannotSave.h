// The menu's notice that progress cannot be saved: shown while the settings store does not
// reach the disk (another copy of the game holds it, or it cannot be written now), gone as
// soon as a save lands again. The notice itself is the child `notice`; this stays active to
// watch the store.
#pragma once

#include "core/SceneTypes.h"
#include "platform/engine/Behaviour.h"

class NoticeCannotSave : public engine::BehaviourT<NoticeCannotSave> {
public:
    engine::Ref<engine::GameObject> notice;
    engine::Ref<ui::Label> text;

    void Update() override;

private:
    int shownLanguage = -1;
};
