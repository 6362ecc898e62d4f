#include "pages/PageHighScore.h"

// Fills and shows the page: built by the score page feature.
void PageHighScore::CallStart() {}
