// The texts of the house ads (HouseAds.h), one language at a time.
#pragma once

#include <string>
#include <vector>

namespace text {
class Font;
}

namespace ads {

// What the house ads say, in one language. The game's name is the same in every language.
struct HouseAdTexts {
    const text::Font* font = nullptr;  // the language's font; the canvas's default when null
    bool rightToLeft = false;          // the feature rows read from the right
    std::string subtitle;
    std::vector<std::string> features;  // the interstitial's rows, as many as it has
    std::string footer;
    std::string videoNote;
    std::string rewardIn;  // "{n}" stands for the seconds still to watch
    std::string rewardEarned;
    std::vector<std::string> slogans;  // the banner's, in turn
    std::string nativeText;

    // The English texts, for a back end nobody has told otherwise.
    static HouseAdTexts English();
};

}  // namespace ads
