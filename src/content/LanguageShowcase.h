// A page that shows every language the game speaks at once: each language's name in its own
// font beside its flag, and a line from the text tables with colour mark-up in that language.
// It is how we check that fonts, shaping, right-to-left text and mark-up all hold up on the
// 480 x 800 canvas (the screenshot test and the interface benchmark draw it).
//
// Objects: the canvas "LanguageShowcase", and under its "Rows" one row per language named
// "Lang" + the two-letter code ("LangEN" ... "LangVN") with the children "Avatar" (the flag),
// "Name" and "Sample" (labels).
#pragma once

namespace content {

inline constexpr const char* kLanguageShowcaseScene = "LanguageShowcase";

// Builds the page into the current world.
void BuildLanguageShowcase();
// Registers BuildLanguageShowcase as the scene "LanguageShowcase".
void RegisterLanguageShowcase();

}  // namespace content
