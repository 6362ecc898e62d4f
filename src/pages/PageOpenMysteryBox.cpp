#include "pages/PageOpenMysteryBox.h"

// Fills and shows the page: built by the mystery box feature.
void PageOpenMysteryBox::CallStart() {}
