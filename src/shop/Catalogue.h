// What the shop sells and for how much, in one place: the characters and boards with their
// prices, cards and badges, the consumable rows of the shop, the price ladder of the upgrades
// and the rewards of a mystery box. Pages and templates read their numbers from here; nothing
// is parsed back from a label.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Math.h"

namespace catalogue {

// A small ribbon on a list entry and on the preview.
enum class Badge { none, sale, hot, fresh };

struct CastItem {
    std::string_view code;  // idHero / idSkis, compared as exact text
    std::string_view name;  // on its list entry, the same in every language
    int price;              // coins
    int card;               // noteHero / noteSkis: the information card
    Badge badge;
};

// The characters in display order. "001" is owned from the start; "002" is also the reward for
// sharing the game. A first character is within reach of a few good runs.
inline constexpr std::array<CastItem, 6> heroes{{
    {"001", "Max", 10000, 0, Badge::none},
    {"002", "Tadita", 6000, 1, Badge::none},
    {"003", "Akio", 9000, 2, Badge::none},
    {"004", "Runubis", 15000, 3, Badge::hot},
    {"005", "Rock Star", 25000, 4, Badge::none},
    {"006", "Kiki", 40000, 5, Badge::fresh},
}};

// The boards in display order. "001" is owned from the start; "002" is also the first
// game-over bonus.
inline constexpr std::array<CastItem, 9> boards{{
    {"001", "Tourister 2000", 10000, 0, Badge::none},
    {"002", "Outspace SL", 5000, 1, Badge::none},
    {"003", "Splitex G Force", 6000, 2, Badge::none},
    {"004", "Impedus Magnus", 8000, 3, Badge::none},
    {"005", "Hunny Bunny", 10000, 4, Badge::sale},
    {"006", "Rock Guitar", 15000, 5, Badge::none},
    {"007", "Gold Wings of Horus", 20000, 6, Badge::hot},
    {"008", "Kareta", 30000, 7, Badge::none},
    {"009", "Turbo GX Sport", 40000, 8, Badge::fresh},
}};

// Item codes of the shop rows and of ButtonBuyItem.
enum ShopItem { hoverboard = 2, mysteryBox = 3, headStart = 4, scoreBooster = 5 };

struct ShopRow {
    int codeItem;
    int price;
};

// The rows of the buy-items tab, top to bottom.
inline constexpr std::array<ShopRow, 4> shopRows{{
    {hoverboard, 2000},
    {mysteryBox, 1500},
    {headStart, 2000},
    {scoreBooster, 3000},
}};

// The price of the next level of an upgrade at `level`: 500 for the first, doubling, never
// above `maxCost` (256000 at the default, so levels 9 and 10 both show 256000).
int UpgradePrice(int level, float maxCost = 256000);

// The upgrade rows, top to bottom, by upgrade code (0 jetpack … 5 hoverboard).
inline constexpr std::array<int, 6> upgradeRows{0, 1, 2, 3, 4, 5};

// A reward of the mystery box: its share of the draw of 0..99, the card it shows and the range
// the amount is drawn from.
struct BoxReward {
    int chance;  // out of 100
    int indexInfo;
    engine::Vec2 valueItem;
};

// Coins, keys, hoverboards, head starts, score boosters: in this order, as the page indexes them.
inline const std::array<BoxReward, 5> boxRewards{{
    {40, 0, {100, 1000}},
    {20, 1, {1, 3}},
    {15, 2, {1, 3}},
    {15, 3, {1, 2}},
    {10, 4, {1, 2}},
}};

}  // namespace catalogue
