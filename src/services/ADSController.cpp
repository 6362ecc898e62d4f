#include "services/ADSController.h"

// No interstitial can be loaded until an advertising back end exists, and an interstitial that
// is not loaded is not shown.
void ADSController::ShowInterstitial() {}

// Nothing to watch yet: the reward is never paid.
void ADSController::RequestRewardBasedVideo(std::function<void(bool)>) {}
