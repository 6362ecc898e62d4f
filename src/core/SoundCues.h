// Sounds a player who cannot hear them still needs to know about: the chaser coming near, a
// train's horn, a power-up running out. Where the game plays one, it tells SoundCues which and
// from where; the run's cue display (settings/SoundCueDisplay) shows it at the screen's edge
// while the player has the cues on. Nothing of a run depends on it.
#pragma once

#include "core/Modules.h"

enum class SoundCue { chaserNear, trainHorn, powerUpEnding };
// Where the sound comes from, as the player faces down the track.
enum class CueSide { left, right, ahead, behind };

class SoundCueListener {
public:
    virtual void ShowCue(SoundCue cue, CueSide side) = 0;

protected:
    ~SoundCueListener() = default;
};

struct SoundCues {
    static void Heard(SoundCue cue, CueSide side) {
        if (Modules::showSoundCues == 1 && listener) listener->ShowCue(cue, side);
    }
    // A sound at `soundX` heard by a hero at `heroX`: from the side it is on, or `inLane` when
    // it is within half a lane of the hero.
    static CueSide SideOf(float soundX, float heroX, CueSide inLane) {
        constexpr float kHalfLane = 2.5f;  // lanes are 5 apart
        if (soundX < heroX - kHalfLane) return CueSide::left;
        if (soundX > heroX + kHalfLane) return CueSide::right;
        return inLane;
    }
    // The one display of the running game; it signs itself in and out.
    static inline SoundCueListener* listener = nullptr;
};
