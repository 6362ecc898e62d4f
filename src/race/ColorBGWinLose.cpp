/*
 * Writes the colours into the materials themselves, skipping one that is unset.
 */
#include "race/ColorBGWinLose.h"

void ColorBGWinLose::SetColor(bool winStatus) {
    if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
    if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}
