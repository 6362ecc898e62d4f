// The shared social-network operations of Modules: the share of the game and its reward.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/ButtonStatus.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "platform/device/OpenAddress.h"
#include "platform/engine/LayerLog.h"
#include "platform/net/Form.h"
#include "platform/sdk/social/SocialNetwork.h"
#include "services/Recorder.h"

namespace {

// The game's one title, as the window and the notifications show it.
constexpr const char* kGameTitle = "Kestrovan Dash";

// A number as it reads on its own: no decimals for a whole number.
std::string ScoreText(float score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(score));
    return text;
}

struct ShareTexts {
    std::string scoreText;
    std::string description;
};

ShareTexts MakeShareTexts() {
    const int lang = Modules::indexLanguage;
    ShareTexts t;
    t.scoreText = AllLanguages::menuInforStart[lang] + " " + ScoreText(Modules::totalScore) + " " +
                  AllLanguages::menuInforEnd[lang];
    t.description = AllLanguages::menuInforDetail[lang] + ". " + t.scoreText;
    return t;
}

}  // namespace

void Modules::ClickShareFB() {
    const ShareTexts t = MakeShareTexts();
    social::Backend().ShareLink({linkChange + linkStoreGame, kGameTitle, t.description, linkIconGame},
                                [](const social::Result& r) { Modules::RewardShareFB(r); });
}

void Modules::ClickShareFBOld() {
    const ShareTexts t = MakeShareTexts();
    // Every value is encoded as a whole: a "&" or "#" in a text or an address stays inside it.
    const std::string url =
        "https://www.facebook.com/dialog/feed?app_id=" + net::FormEncode(fbAppId) +
        "&link=" + net::FormEncode(linkChange + linkStoreGame) + "&picture=" + net::FormEncode(linkIconGame) +
        "&name=" + net::FormEncode(t.scoreText) + "&caption=" + net::FormEncode(kGameTitle) +
        "&description=" + net::FormEncode(t.description) +
        "&redirect_uri=" + net::FormEncode("https://www.facebook.com/");
    device::OpenAddress(url);
}

void Modules::RewardShareFB(const social::Result& result) {
    // Only a share that was posted pays: a closed dialog or a failed post unlocks nothing.
    if (result.HasError() || result.cancelled) {
        engine::Log(result.HasError() ? "Share: " + result.error : std::string("Share: cancelled"));
        return;
    }
    if (!CheckReceivedFB()) {
        listHeroUnlock.push_back(codeHeroReward);
        SaveListHeroUnlock();
    }
}

bool Modules::CheckReceivedFB() {
    return std::find(listHeroUnlock.begin(), listHeroUnlock.end(), codeHeroReward) != listHeroUnlock.end();
}

void Modules::SetStatusButShareVideo(ButtonStatus& button) {
    const Recorder* recorder = Recorder::Instance;
    if (recorder && recorder->isAvailableVideo)
        button.Enable();
    else
        button.Disable();
}
