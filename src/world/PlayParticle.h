// One effect object: its particle systems (on the object and below it) and the sound that goes
// with them. The pickup generator's pools pick the first effect that is not playing, move it and
// play it again; the hero and the revival play the run's single effects.
//
// Whether an effect is playing is counted on the game's clock from `duration`, never from the
// particles, which are only simulated in drawn frames: a run plays the same with or without a
// picture.
#pragma once

#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"

class PlayParticle : public engine::BehaviourT<PlayParticle>, public PlayedEffect {
public:
    audio::ClipPtr audioPlay;  // optional
    float duration = 1.0f;     // seconds the burst lasts, game time
    // Played where the playing hero stands (the board breaking, the revival).
    bool atMainCharacter = false;
    // Fills the screen (the flight's speed lines, the bonus road's glitter): none at all while
    // the player asks for less motion. Only the picture changes; the effect counts as played.
    bool fillsScreen = false;

    // True while the last burst is still running.
    bool IsPlay() const;
    // The burst and its sound; coin sounds climb in pitch through the shared sound channels.
    void Play(bool isCoins);
    // The burst alone (the coin reveal has no sound of its own).
    void PlaySystems() override;
    // Ends the effect; its particles stop coming and the ones in the air fade out.
    void Stop();

    // How many of an effect's particles the effects level keeps: 0 high, 1 medium, 2 low.
    static float DensityOfEffectsLevel(int reducedEffect);

private:
    double endTime_ = -1;
};
