/*
 * Finds placements by body code; results point into setupItem, so changing it can invalidate them.
 */
#include "core/ItemAddHero.h"

const SetupItemBody* ItemAddHero::FindSetup(std::string_view codeBody) const {
    for (const SetupItemBody& setup : setupItem)
        if (setup.codeBody == codeBody) return &setup;
    return nullptr;
}
