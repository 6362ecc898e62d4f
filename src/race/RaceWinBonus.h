// The win ladder of the two-player race: 1000 coins at the 3rd win, 5000 more at the 10th and
// 10000 more at the 30th. A step that was missed (an old record, a record from before the ladder)
// is paid together with the higher one, so the amounts are the sums of the steps they cover.
#pragma once

#include <optional>

struct WinBonus {
    int coins = 0;
    int bonusWinAfter = 0;  // the highest step now paid, 1 to 3
    int winsNamed = 0;      // the step's count in the title: 3, 10 or 30
};

// The bonus a win pays that brings the total to `totalWin` when steps up to `bonusWin` are paid;
// nothing when no new step is reached.
std::optional<WinBonus> WinBonusFor(int totalWin, int bonusWin);
