// The house ads' texts in the game's eleven languages, in the column order of the text tables
// (EN RU FR DE ES PT SA JP KR CN VN). The font is the caller's to set.
#pragma once

#include "platform/sdk/ads/HouseAdTexts.h"

// The texts for language `indexLanguage`; an index outside the tables gives English.
ads::HouseAdTexts HouseAdTextsIn(int indexLanguage);
