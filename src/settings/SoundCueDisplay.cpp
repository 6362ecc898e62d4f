/*
 * Turns sound cues into timed panels at the screen's sides. From Awake to OnDestroy the object
 * offers itself as the listener in SoundCues; ShowCue writes the text of one side and sets its end
 * time, and Update shows, fades and hides the panels from those end times. ShowCue never touches a
 * panel itself, so a cue appears at the next Update.
 */
#include "settings/SoundCueDisplay.h"

#include <algorithm>

#include "localization/AllLanguages.h"
#include "localization/ShowText.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

const std::string& SoundCueDisplay::TextOf(SoundCue cue) {
    const int lang = Modules::indexLanguage;
    switch (cue) {
        case SoundCue::chaserNear:
            return AllLanguages::playCueChaserNear[lang];
        case SoundCue::trainHorn:
            return AllLanguages::playCueTrainHorn[lang];
        // Breaks out to the last return, so a value outside the enum also gets a valid string.
        case SoundCue::powerUpEnding:
            break;
    }
    return AllLanguages::playCuePowerUpEnding[lang];
}

void SoundCueDisplay::Awake() {
    SoundCues::listener = this;
}

void SoundCueDisplay::OnDestroy() {
    // Clears the slot only while it still holds this object: a display that woke later and took
    // the slot keeps it.
    if (SoundCues::listener == this) SoundCues::listener = nullptr;
}

void SoundCueDisplay::ShowCue(SoundCue cue, CueSide side) {
    const std::size_t i = std::size_t(side);
    // A second cue on the same side replaces the text and restarts the time; the other sides are
    // untouched.
    ShowInLanguage(texts[i], TextOf(cue));
    // Unscaled time: a cue heard just before a pause is gone when the run goes on.
    until_[i] = engine::Time::unscaledTime + kShowSeconds;
}

void SoundCueDisplay::Update() {
    // Not on the menu, in a pause, or over the dialogs of a crash.
    const StatusGame status = Modules::statusGame;
    const bool running = Modules::showSoundCues == 1 && engine::Time::timeScale > 0 &&
                         status != StatusGame::menu && status != StatusGame::over &&
                         status != StatusGame::stop;
    const double now = engine::Time::unscaledTime;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Zeroing the end time, and not just hiding the panel, means that even a pause shorter
        // than the cue's time does not bring it back.
        if (!running) until_[i] = 0;
        const bool shown = until_[i] > now;
        engine::SetShown(panels[i], shown);
        if (!shown) continue;
        // Alpha stays at 1 until the last 0.4 seconds: with 0.1 seconds left it is 0.1 / 0.4 =
        // 0.25.
        if (engine::GameObject* panel = panels[i].get())
            if (auto* group = panel->GetComponent<ui::CanvasGroup>())
                group->alpha = std::clamp(float(until_[i] - now) / kFadeSeconds, 0.0f, 1.0f);
    }
}
