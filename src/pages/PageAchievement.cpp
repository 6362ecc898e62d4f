#include "pages/PageAchievement.h"

// Fills and shows the page: built by the leaderboard page feature.
void PageAchievement::CallStart() {}
