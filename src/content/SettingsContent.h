// The settings dialog, opened from the menu and from the pause dialog.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

struct SettingsDialogs {
    engine::GameObject* mesSetting = nullptr;  // MessageSetting
};

// The dialog under `canvas`, hidden.
SettingsDialogs BuildSettingsDialogs(engine::GameObject* canvas);

}  // namespace content
