#include "content/SettingsContent.h"

#include "content/ComingSoonLayout.h"
#include "settings/MessageSetting.h"

namespace content {

SettingsDialogs BuildSettingsDialogs(engine::GameObject* canvas) {
    return {ComingSoonDialogOf<MessageSetting>(canvas, "MesSetting", AllLanguages::menuSetting,
                                               engine::Color::FromRgba8(40, 132, 230))};
}

}  // namespace content
