/*
 * Keeps its object across scene loads and hands its lists to Modules.
 */
#include "core/ListCharacterUse.h"

#include "core/Modules.h"

void ListCharacterUse::Awake() {
    gameObject().DontDestroyOnLoad();
}

void ListCharacterUse::Start() {
    Modules::listHeroUse = listHeroUse;
    Modules::listSkisUse = listSkisUse;
}
