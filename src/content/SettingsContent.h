// The settings dialog, opened from the menu and from the pause dialog, and the language list it
// opens; the object that bends the world while the curved world is on.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"

namespace content {

// Where the privacy-policy button leads; a setting of the build.
inline const std::string kPrivacyPolicyAddress = "https://kestrovan.example/privacy";

struct SettingsDialogs {
    engine::GameObject* mesSetting = nullptr;       // MessageSetting
    engine::GameObject* listLanguageBox = nullptr;  // MessageListLanguage
    engine::GameObject* mesControls = nullptr;      // MessageControls
};

// The dialogs under `canvas`, hidden; the curved-world switch bends the view of `mainCamera`.
SettingsDialogs BuildSettingsDialogs(engine::GameObject* canvas, engine::GameObject& mainCamera);

}  // namespace content
