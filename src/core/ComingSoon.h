// What a page or dialog shows while its own feature is still to come: its title in the current
// language, a way back, and nothing that pretends to work. The feature's class keeps its typed
// entry point, so the pages that open it do not change when the feature arrives.
#pragma once

#include "core/SceneTypes.h"
#include "localization/AllLanguages.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct ComingSoon {
    engine::Ref<ui::Label> title;
    const AllLanguages::Text* titleText = nullptr;

    // The title in the current language and its font.
    void Relabel() const;
};

// The back button of a page: hides `pageRoot` and shows the main page, which rebuilds its menu
// when a run has just ended.
void ReturnToMenu(const engine::Ref<engine::GameObject>& pageRoot);

// The close button of a dialog: the button sound, then the closing animation.
void CloseDialog(engine::GameObject& box);
