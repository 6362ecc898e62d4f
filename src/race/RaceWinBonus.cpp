/*
 * Counts the ladder steps the win total has reached and sums the coins of those not yet paid.
 */
#include "race/RaceWinBonus.h"

#include <algorithm>
#include <array>

namespace {

struct Step {
    int wins;
    int coins;
};
constexpr std::array<Step, 3> kSteps{{{3, 1000}, {10, 5000}, {30, 10000}}};

}  // namespace

std::optional<WinBonus> WinBonusFor(int totalWin, int bonusWin) {
    int reached = 0;
    while (reached < int(kSteps.size()) && totalWin >= kSteps[std::size_t(reached)].wins)
        ++reached;
    if (reached == 0 || bonusWin >= reached) return std::nullopt;
    WinBonus bonus;
    // With totalWin 12 and bonusWin 0, reached is 2, so steps 0 and 1 pay 1000 + 5000 = 6000.
    for (int step = std::max(bonusWin, 0); step < reached; ++step)
        bonus.coins += kSteps[std::size_t(step)].coins;
    bonus.bonusWinAfter = reached;
    bonus.winsNamed = kSteps[std::size_t(reached - 1)].wins;
    return bonus;
}
