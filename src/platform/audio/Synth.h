// A small synthesizer for the game's sounds: oscillators (with glides, vibrato and FM), noise,
// envelopes, a resonant filter that can sweep, plucked strings, an echo, and mixing. A Synth is a
// buffer that voices are added into; everything is seeded, so a sound comes out the same on every
// start.
//
// In loop mode the buffer is a circle: a note that rings past the end goes on at the start, and
// the echo feeds back around, so the clip loops without a seam.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Clip.h"

namespace audio {

class Synth {
public:
    enum class Wave { sine, triangle, square, saw, noise };
    enum class Filter { none, lowPass, highPass, bandPass };

    struct Envelope {
        float attack = 0.002f;  // seconds from silence to full level
        float decay = 0;        // time constant of the fall from full level towards sustain; 0: none
        float sustain = 0;      // level the fall settles at
        float release = 0.01f;  // linear fade over the last seconds of the note
    };

    struct Voice {
        Wave wave = Wave::sine;
        float hz = 440;
        float toHz = 0;     // exponential glide towards this; 0: none
        float glide = 0;    // seconds the glide takes; 0: the whole note
        float duty = 0.5f;  // square waves: the high part of a cycle
        float vibratoHz = 0;
        float vibrato = 0;      // depth, as a fraction of the frequency
        float vibratoFade = 0;  // time constant the depth dies away with; 0: steady
        float tremoloHz = 0;
        float tremolo = 0;  // 0..1: how deep the loudness wobbles
        // Sine waves only: a modulator at hz * fmRatio with an index that fades (bells, metal).
        float fmRatio = 0;
        float fmIndex = 0;
        float fmFade = 0;  // time constant of the index; 0: steady
        Filter filter = Filter::none;
        float cutoff = 1000;
        float cutoffTo = 0;        // exponential sweep over the note towards this; 0: fixed
        float resonance = 0.707f;  // Q
        Envelope envelope;
        float gain = 0.5f;
    };

    Synth(double seconds, int sampleRate, std::uint32_t seed, bool loop = false);

    int sampleRate() const { return sampleRate_; }
    double seconds() const { return double(samples_.size()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds a note that starts at `start` seconds and lasts `length` seconds.
    void Add(const Voice& voice, double start, double length);
    // A plucked string (Karplus-Strong); brightness 0..1 shapes the pluck, sustain 0..1 how long
    // it rings.
    void Pluck(float hz, double start, double length, float gain, float brightness = 0.5f,
               float sustain = 0.5f);
    // Adds another buffer of the same rate, from its start (wrapping in loop mode).
    void Mix(const Synth& other, float gain, double start = 0);
    // A feedback echo over the whole buffer; `wet` is the level of the echoes against the sound.
    void Echo(double delay, float feedback, float wet);

    // Seeded random numbers, for scattering sparkles and the like.
    float Random(float low, float high);

    // Scales the buffer to the given peak. A clip that is not a loop first gets a short fade at both
    // ends (a quarter of a millisecond in, five out), so it never starts or stops with a click.
    std::shared_ptr<const Clip> Finish(std::string name, float peak) const;

    // Equal temperament, A4 (MIDI note 69) = 440 Hz.
    static float NoteHz(int midiNote);

private:
    float Noise();

    int sampleRate_;
    bool loop_;
    std::uint32_t rng_;
    std::vector<float> samples_;
};

}  // namespace audio
