#include "shop/Catalogue.h"

#include <algorithm>
#include <cmath>

namespace catalogue {

int UpgradePrice(int level, float maxCost) {
    // 2^(level + 1) past 2^20 is already far above any cap; stop there so no level overflows.
    const double price = 250.0 * std::ldexp(1.0, level < 0 ? 1 : (level > 20 ? 21 : level + 1));
    return int(std::min(price, double(maxCost)));
}

}  // namespace catalogue
