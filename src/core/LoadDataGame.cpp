#include "core/LoadDataGame.h"

#include <algorithm>

#include "core/Modules.h"
#include "persistence/SettingsBackend.h"
#include "platform/engine/Time.h"

void LoadDataGame::Awake() {
    // The screen never sleeps during play; the desktop front end keeps the screen saver off.
    engine::Time::timeScale = 1;
    persistence::SettingsBackend& settings = persistence::Settings();
    Modules::totalUseGame = settings.GetInt("SaveTotalUseGame", 0);
    if (Modules::totalUseGame == 0) {
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, maxUseGame);
    settings.SetInt("SaveTotalUseGame", Modules::totalUseGame);
    settings.Save();
    Modules::LoadDataSave();
    Modules::listResources = listResources;
}
