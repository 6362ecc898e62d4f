/*
 * Mirrors its own enabled state onto the terrain pool, if there is one.
 */
#include "core/CheckActiveMain.h"

#include "core/Modules.h"

void CheckActiveMain::OnEnable() {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(false);
}
