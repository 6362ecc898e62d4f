// The two enumerations every feature shares (the game status and the kinds of pickups), the
// records of the mission and challenge collectibles, and the names of the enumerators as the
// console reads and writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/SceneTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

// The game status. `pause` is declared but never set: pausing stops time instead.
enum class StatusGame {
    menu = 0,
    start = 1,
    play = 2,
    pause = 3,
    flyScene = 4,
    over = 5,
    bonusEffect = 6,
    stop = 7,
};

// Pickups, consumables and track markers. Field names call the power-ups Power (sneaker),
// Magnet, Rocket (jetpack), Jumper (trampoline), XPoint, Skis (hoverboard) and Cable (hoverbike).
enum class TypeItems {
    coin = 0,
    key = 1,
    sneaker = 2,
    magnet = 3,
    jetpack = 4,
    trampoline = 5,
    xpoint = 6,
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,
    balloon = 12,
    missions = 13,
    challenge = 14,
    nextGate = 15,
    roadBonus = 16,
    boxBonus = 17,
    startTunner = 18,
    endTunner = 19,
};

// One mission collectible: its icon in the dialogs and the model laid on the track.
struct ListMissionsClass {
    ui::SpritePtr icon;
    engine::Ref<engine::GameObject> model;

    ListMissionsClass(ui::SpritePtr iconInput, engine::Ref<engine::GameObject> modelInput)
        : icon(std::move(iconInput)), model(modelInput) {}
};

// One challenge letter: the letter it stands for (compared case and all) and its model.
struct ListChallengeClass {
    std::string value;
    engine::Ref<engine::GameObject> model;

    ListChallengeClass(std::string valueInput, engine::Ref<engine::GameObject> modelInput)
        : value(std::move(valueInput)), model(modelInput) {}
};

// The hero's movement status (hero/StatusHero.h).
enum class StatusHero;

std::string_view NameOf(StatusGame status);
std::string_view NameOf(TypeItems item);
std::string_view NameOf(StatusHero status);
// Exact, case-sensitive names ("play", "headStart"); nothing for anything else.
std::optional<StatusGame> StatusGameFromName(std::string_view name);
std::optional<TypeItems> TypeItemsFromName(std::string_view name);
// "menu, start, ..." for error messages.
std::string AllStatusGameNames();
std::string AllTypeItemsNames();
