// The recipes of the game's sounds. Contents:
//   drums and instruments shared by the two music loops
//   the music: audioBackgrond (menu and run) and audioRoadBonus (bonus road)
//   interface sounds, moves, power-ups, crashes, the chaser, pickups
//   the table of names
// Every clip is peak-normalized to its own level, which sets how loud it sits in the mix.
#include "platform/audio/SynthClips.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "platform/audio/Synth.h"

namespace audio {
namespace {

using Wave = Synth::Wave;
using Filter = Synth::Filter;
using Voice = Synth::Voice;
using Envelope = Synth::Envelope;

// Half the CD rate: enough for glass and hats (up to 11 kHz) at half the start-up work.
constexpr int kRate = 22050;

// Adding 12 to a note doubles the frequency: Hz(57) is 220, Hz(69) is 440 and Hz(81) is 880. The
// recipes below rely on this when they add 12 or 24 to move a note up by octaves.
float Hz(int midiNote) {
    return Synth::NoteHz(midiNote);
}

// ---- drums and instruments of the music ----

void Kick(Synth& s, double t, float gain) {
    // The body of the drum. The pitch drops from 150 to 45 Hz in the first 70 ms, which the ear
    // takes as a hit rather than a tone. With a time constant of 0.11 s the level is still near 9%
    // when the last 50 ms begin, so the release is what brings it to silence without a click.
    s.Add({.wave = Wave::sine,
           .hz = 150,
           .toHz = 45,
           .glide = 0.07f,
           .envelope = {.attack = 0.001f, .decay = 0.11f, .release = 0.05f},
           .gain = gain},
          t, 0.32);
    // The click of the beater, gone within 20 ms. Its level is a fraction of the same gain, so the
    // balance of click and body stays the same however loud the drum is.
    s.Add({.wave = Wave::noise,
           .filter = Filter::lowPass,
           .cutoff = 3000,
           .envelope = {.attack = 0.0005f, .decay = 0.004f, .release = 0.005f},
           .gain = gain * 0.3f},
          t, 0.02);
}

// Built from two layers that start together and both follow the gain: band-passed noise for the
// rattle and a short falling tone for the drum skin. The longer layer lasts 0.24 s, so a buffer
// that holds the hit must be at least that long.
void Snare(Synth& s, double t, float gain) {
    s.Add({.wave = Wave::noise,
           .filter = Filter::bandPass,
           .cutoff = 1900,
           .resonance = 0.7f,
           .envelope = {.attack = 0.001f, .decay = 0.07f, .release = 0.05f},
           .gain = gain},
          t, 0.24);
    s.Add({.wave = Wave::sine,
           .hz = 210,
           .toHz = 170,
           .glide = 0.05f,
           .envelope = {.attack = 0.001f, .decay = 0.05f, .release = 0.03f},
           .gain = gain * 0.6f},
          t, 0.15);
}

// The open flag changes two things together: the decay goes from 14 to 90 ms and the note from
// 0.06 to 0.3 s. The caller's buffer has to fit the longer of the forms it plays.
void Hat(Synth& s, double t, float gain, bool open, float cutoff = 7000) {
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = cutoff,
           .envelope = {.attack = 0.0005f, .decay = open ? 0.09f : 0.014f, .release = 0.02f},
           .gain = gain},
          t, open ? 0.3 : 0.06);
}

// Brightness sets both ends of the filter sweep. At 0.3 the cutoff falls from 1020 to 340 Hz, at
// 0.8 from 1720 to 490 Hz. Within 0 to 1 the end stays below the start, so the note always opens
// bright and closes darker.
void Bass(Synth& s, double t, double length, int note, float gain, float brightness) {
    s.Add({.wave = Wave::saw,
           .hz = Hz(note),
           .filter = Filter::lowPass,
           .cutoff = 600 + 1400 * brightness,
           .cutoffTo = 250 + 300 * brightness,
           .resonance = 1.4f,
           .envelope = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.35f, .release = 0.03f},
           .gain = gain},
          t, length);
}

// A short off-beat chord hit: two slightly detuned oscillators a note, through a low-pass.
void Stab(Synth& s, double t, double length, const std::array<int, 3>& chord, float gain, Wave wave,
          float cutoff) {
    // A hit adds six voices, two for each of the three notes, so its level before normalizing is
    // well above the gain of one voice. The duty only matters when the caller picks a square wave.
    for (int note : chord) {
        const Envelope env{.attack = 0.004f, .decay = 0.07f, .sustain = 0.15f, .release = 0.03f};
        s.Add({.wave = wave,
               .hz = Hz(note),
               .duty = 0.35f,
               .filter = Filter::lowPass,
               .cutoff = cutoff,
               .envelope = env,
               .gain = gain},
              t, length);
        // The second oscillator is 0.3% sharp: beside a note of 440 Hz it runs at about 441.3 Hz,
        // and the slow beating between them thickens the sound. It is quieter, so the first one
        // still sets the pitch.
        s.Add({.wave = Wave::saw,
               .hz = Hz(note) * 1.003f,
               .filter = Filter::lowPass,
               .cutoff = cutoff,
               .envelope = env,
               .gain = gain * 0.6f},
              t, length);
    }
}

// The harmony of a loop. Roots and chords are parallel arrays, both indexed by bar % 4, so an
// entry in one must suit the same entry in the other. The renderers assume four beats a bar.
struct Song {
    float bpm;
    int bars;
    std::array<int, 4> roots;                  // bass note of each chord
    std::array<std::array<int, 3>, 4> chords;  // a chord a bar, repeated
};

// Renders each distinct hit once and mixes copies of it into the song, the way a drum machine
// plays back samples: a loop of hundreds of notes costs a handful of renders plus additions.
class Hits {
public:
    // The length is that of each rendered buffer, whatever the key, so it must cover the longest
    // hit that draw can make. Draw should start its sound at time 0, because Play adds the
    // position in the song. A draw that captures locals by reference must not outlive them.
    Hits(double seconds, std::function<void(Synth&, int key)> draw)
        : seconds_(seconds), draw_(std::move(draw)) {}

    // The key is whatever draw needs to tell one hit from another: a note, a chord index or a
    // flag. Gain is not part of it, since it is applied while mixing, so loud and soft strokes
    // share one rendering.
    void Play(Synth& song, int key, double at, float gain) {
        auto it = rendered_.find(key);
        if (it == rendered_.end()) {
            // The hit is rendered at the song's own rate, as Mix requires, and not in loop mode,
            // so its tail cannot wrap onto its own start. Wrapping is left to the song. The seed
            // depends on the key alone, so the noise does not depend on the order in which hits
            // are first played.
            Synth hit(seconds_, kRate, 1000 + std::uint32_t(key));
            draw_(hit, key);
            // After this the iterator points at the stored copy, so the mixing below is the same
            // for a new hit and a cached one.
            it = rendered_.emplace(key, std::move(hit)).first;
        }
        song.Mix(it->second, gain, at);
    }

private:
    double seconds_;
    std::function<void(Synth&, int)> draw_;
    // Grows by one buffer for each distinct key and is freed with the object, at the end of the
    // song's rendering.
    std::map<int, Synth> rendered_;
};

// ---- music ----

// Menu and run music: a bouncy four-chord loop at 126 beats a minute, bass on the off-beat
// octaves, chord stabs, four-on-the-floor drums, and a plucked tune over the second half that
// echoes into the start of the next lap.
std::shared_ptr<const Clip> Background(const char* name) {
    // The chords are C, G, A minor and F major. Some are inverted so that the three voices move by
    // small steps from bar to bar, while the roots below carry the actual bass line.
    const Song song{126, 8, {48, 43, 45, 41}, {{{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}}};
    // One row for each chord and one column for each eighth note of the bar. A value of -1 is a
    // rest.
    const std::array<std::array<int, 8>, 4> tune = {{{79, 76, 72, 76, 79, -1, 81, 79},
                                                     {74, 71, 67, 71, 74, -1, 76, 74},
                                                     {76, 72, 69, 72, 76, -1, 79, 76},
                                                     {77, 72, 69, 72, 77, -1, 81, 79}}};
    const double beat = 60.0 / song.bpm;
    const double eighth = beat / 2;
    // The length must be a whole number of bars, or the beat would stumble where the loop
    // restarts. Eight bars at 126 beats a minute take 15.24 s, which is 336000 samples at this
    // rate.
    Synth s(song.bars * 4 * beat, kRate, 11, true);
    // The tune gets a buffer of its own so that the echo can be applied to it alone, leaving drums
    // and bass dry. It has the same length and is also a loop, so both circles line up when they
    // are mixed.
    Synth lead(s.seconds(), kRate, 12, true);

    Hits kick(0.32, [](Synth& h, int) { Kick(h, 0, 1); });
    Hits snare(0.24, [](Synth& h, int) { Snare(h, 0, 1); });
    // Here the key is the open flag: 0 gives a closed hat, 1 an open one. The buffer is sized for
    // the open form.
    Hits hat(0.3, [](Synth& h, int open) { Hat(h, 0, 1, open != 0); });
    // The note fills 85% of an eighth, about 0.2 s, which leaves a small gap before the next one
    // and keeps the line bouncing. It captures the song's timing by reference, which is fine while
    // these helpers live in the same function.
    Hits bass(eighth, [&](Synth& h, int note) { Bass(h, 0, eighth * 0.85, note, 1, 0.3f); });
    Hits stab(eighth, [&](Synth& h, int chord) {
        Stab(h, 0, eighth * 0.75, song.chords[chord], 1, Wave::square, 2800);
    });
    // At 0.45 s a pluck rings for almost two eighths, so neighbouring notes of the tune overlap.
    Hits pluck(0.45, [](Synth& h, int note) { h.Pluck(Hz(note), 0, 0.45, 1, 0.7f, 0.25f); });
    // A soft chord held for the whole bar, an octave above the stabs. A decay of 0 means there is
    // no fall, so the level holds between the slow attack and release even though sustain is 0.
    Hits pad(4 * beat, [&](Synth& h, int chord) {
        for (int note : song.chords[chord]) {
            h.Add({.wave = Wave::triangle,
                   .hz = Hz(note + 12),
                   .envelope = {.attack = 0.3f, .decay = 0, .release = 0.3f},
                   .gain = 1},
                  0, 4 * beat);
        }
    });

    // Eight bars pass through the four chords twice. The tune and the pad join from bar 4, so the
    // second pass is fuller than the first.
    for (int bar = 0; bar < song.bars; ++bar) {
        const int chord = bar % 4;
        const double t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            kick.Play(s, 0, t0 + b * beat, 0.6f);
            // Beats count from 0, so the odd ones are the second and fourth of the bar, the usual
            // backbeat.
            if (b % 2 == 1) snare.Play(s, 0, t0 + b * beat, 0.4f);
        }
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * eighth;
            const bool offBeat = e % 2 == 1;
            // The open hat falls on the last eighth of every second bar, marking the end of the
            // phrase. The condition becomes the key 0 or 1.
            hat.Play(s, e == 7 && bar % 2 == 1, t, offBeat ? 0.22f : 0.12f);
            bass.Play(s, song.roots[chord] + (offBeat ? 12 : 0), t, 0.28f);
            if (offBeat) stab.Play(s, chord, t, 0.11f);
            // The test for a positive note skips the rests, which would otherwise reach the pluck
            // as a note number of -1.
            if (bar >= 4 && tune[chord][e] > 0) pluck.Play(lead, tune[chord][e], t, 0.45f);
        }
        if (bar >= 4) pad.Play(s, chord, t0, 0.04f);
    }
    // The echo works on what the buffer already holds, so it has to come after the last pluck and
    // before the mix into the song. Three eighths is about 0.71 s, which lets the repeats fall
    // between the main beats.
    lead.Echo(3 * eighth, 0.3f, 0.35f);
    s.Mix(lead, 1);
    // Only the ratio between the gains above matters to the result, since the peak of the finished
    // mix is scaled to 0.7. Raising one part therefore makes the others quieter.
    return s.Finish(name, 0.7f);
}

// Bonus-road music: faster (150 beats a minute), a brighter key and sound, sixteenth hats and a
// square-wave arpeggio running all the way through, with a snare fill every fourth bar.
std::shared_ptr<const Clip> RoadBonus(const char* name) {
    // The chords are D, A, B minor and G major, again inverted to stay close together. Eight bars
    // at this tempo last 12.8 s.
    const Song song{150, 8, {50, 45, 47, 43}, {{{62, 66, 69}, {61, 64, 69}, {62, 66, 71}, {62, 67, 71}}}};
    const double beat = 60.0 / song.bpm;
    const double eighth = beat / 2;
    const double sixteenth = beat / 4;
    Synth s(song.bars * 4 * beat, kRate, 21, true);
    // The arpeggio is kept apart from the rest for the same reason as the lead in Background: only
    // it goes through the echo.
    Synth arp(s.seconds(), kRate, 22, true);

    Hits kick(0.32, [](Synth& h, int) { Kick(h, 0, 1); });
    Hits snare(0.24, [](Synth& h, int) { Snare(h, 0, 1); });
    // This song has closed hats alone, so a 0.06 s buffer is enough and the key is always 0.
    Hits hat(0.06, [](Synth& h, int) { Hat(h, 0, 1, false, 8000); });
    Hits bass(eighth, [&](Synth& h, int note) { Bass(h, 0, eighth * 0.8, note, 1, 0.8f); });
    Hits stab(eighth,
              [&](Synth& h, int chord) { Stab(h, 0, eighth * 0.7, song.chords[chord], 1, Wave::saw, 4500); });
    // Cached by note number, so the four chords need only a few renderings although the arpeggio
    // plays 128 notes.
    Hits blip(sixteenth, [&](Synth& h, int note) {
        h.Add({.wave = Wave::square,
               .hz = Hz(note),
               .duty = 0.25f,
               .filter = Filter::lowPass,
               .cutoff = 5000,
               .envelope = {.attack = 0.002f, .decay = 0.06f, .sustain = 0.2f, .release = 0.02f},
               .gain = 1},
              0, sixteenth * 0.9);
    });

    // A step counts chord notes upwards: step % 3 picks the note and step / 3 the octave. For the
    // first chord, 62 66 69, the pattern gives 74, 78, 81, 86, 90, 86, 81, 78. It stops one short
    // of returning to 0, so the repeat does not play the lowest note twice.
    const std::array<int, 8> steps = {0, 1, 2, 3, 4, 3, 2, 1};  // up and down the chord, two octaves
    for (int bar = 0; bar < song.bars; ++bar) {
        const int chord = bar % 4;
        const double t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            kick.Play(s, 0, t0 + b * beat, 0.55f);
            if (b % 2 == 1) snare.Play(s, 0, t0 + b * beat, 0.4f);
        }
        // The fill adds two hits, a half and three quarters of a beat after the regular snare on
        // the fourth beat. In bar 7 it leads back into the start of the loop.
        if (bar % 4 == 3) {
            snare.Play(s, 0, t0 + 3.5 * beat, 0.25f);
            snare.Play(s, 0, t0 + 3.75 * beat, 0.3f);
        }
        for (int x = 0; x < 16; ++x) {
            const double t = t0 + x * sixteenth;
            // The odd sixteenths are the louder ones, which pushes the rhythm forward against the
            // kick on the beat.
            hat.Play(s, 0, t, x % 2 ? 0.16f : 0.09f);
            const int step = steps[x % 8];
            blip.Play(arp, song.chords[chord][step % 3] + 12 * (1 + step / 3), t, 0.13f);
        }
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * eighth;
            bass.Play(s, song.roots[chord] + (e % 2 ? 12 : 0), t, 0.26f);
            if (e % 2) stab.Play(s, chord, t, 0.09f);
        }
    }
    // Three sixteenths is 0.3 s at this tempo, so each repeat lands on the grid but off the note
    // that caused it. As in the other song, this must follow the last note and precede the mix.
    arp.Echo(3 * sixteenth, 0.25f, 0.3f);
    s.Mix(arp, 1);
    return s.Finish(name, 0.7f);
}

// ---- interface ----

std::shared_ptr<const Clip> Button(const char* name) {
    // The buffer outlasts the longest voice by 10 ms, so the 5 ms fade that Finish applies to the
    // end falls on silence.
    Synth s(0.07, kRate, 31);
    s.Add({.wave = Wave::sine,
           .hz = 1500,
           .toHz = 900,
           .glide = 0.02f,
           .envelope = {.attack = 0.0005f, .decay = 0.012f, .release = 0.01f},
           .gain = 0.6f},
          0, 0.06);
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 3000,
           .envelope = {.attack = 0.0003f, .decay = 0.004f, .release = 0.005f},
           .gain = 0.3f},
          0, 0.02);
    return s.Finish(name, 0.55f);
}

// A rising whoosh that lands on an upward chime.
std::shared_ptr<const Clip> TapPlay(const char* name) {
    Synth s(0.8, kRate, 32);
    // The noise swells for 0.35 s while its band climbs from 300 towards 3500 Hz. The first chime
    // note enters at 0.3 s, just before the swell peaks, so the whoosh seems to set it off.
    s.Add({.wave = Wave::noise,
           .filter = Filter::bandPass,
           .cutoff = 300,
           .cutoffTo = 3500,
           .resonance = 1.5f,
           .envelope = {.attack = 0.35f, .decay = 0.08f, .release = 0.05f},
           .gain = 0.6f},
          0, 0.55);
    // A C major chord going up, with the C repeated an octave higher. The last note starts at 0.54
    // s and lasts 0.26 s, ending exactly with the 0.8 s buffer, so a longer or later note needs a
    // longer buffer.
    const std::array<int, 4> chime = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        s.Add({.wave = Wave::sine,
               .hz = Hz(chime[i]),
               .fmRatio = 2,
               .fmIndex = 1.5f,
               .fmFade = 0.08f,
               .envelope = {.attack = 0.002f, .decay = 0.15f, .release = 0.05f},
               .gain = 0.25f},
              0.3 + 0.08 * i, 0.26);
    }
    return s.Finish(name, 0.7f);
}

std::shared_ptr<const Clip> ShowMessage(const char* name) {
    Synth s(0.15, kRate, 33);
    // Both waves take the same path from 380 to 1100 Hz and so are heard as one pop. The quieter
    // triangle only adds some overtones to the sine.
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        s.Add({.wave = wave,
               .hz = 380,
               .toHz = 1100,
               .glide = 0.05f,
               .envelope = {.attack = 0.002f, .decay = 0.04f, .release = 0.02f},
               .gain = wave == Wave::sine ? 0.6f : 0.2f},
              0, 0.15);
    }
    return s.Finish(name, 0.6f);
}

// The lid thumps open, then sparkles fall out of the box.
std::shared_ptr<const Clip> OpenBox(const char* name) {
    Synth s(0.9, kRate, 34);
    s.Add({.wave = Wave::sine,
           .hz = 200,
           .toHz = 90,
           .glide = 0.06f,
           .envelope = {.attack = 0.001f, .decay = 0.05f, .release = 0.03f},
           .gain = 0.6f},
          0, 0.15);
    s.Add({.wave = Wave::noise,
           .filter = Filter::lowPass,
           .cutoff = 800,
           .envelope = {.attack = 0.001f, .decay = 0.02f, .release = 0.01f},
           .gain = 0.3f},
          0, 0.05);
    // Sixteen sparkles, 45 ms apart and each up to 20 ms late, so they do not sound mechanical.
    // The latest possible start is 0.775 s, and with 0.12 s of length it still ends inside the 0.9
    // s buffer.
    for (int k = 0; k < 16; ++k) {
        // The start is drawn in its own statement, so it takes its random number before the pitch
        // does. Adding or moving a draw shifts the numbers that later ones get and so changes the
        // sound.
        const double t = 0.08 + k * 0.045 + s.Random(0, 0.02f);
        s.Add({.wave = Wave::sine,
               .hz = s.Random(2200, 5000),
               .envelope = {.attack = 0.001f, .decay = 0.04f, .release = 0.02f},
               .gain = 0.22f * (1 - k / 20.0f)},
              t, 0.12);
    }
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 5000,
           .envelope = {.attack = 0.1f, .decay = 0.2f, .release = 0.1f},
           .gain = 0.08f},
          0.08, 0.7);
    return s.Finish(name, 0.7f);
}

// ---- moves ----

std::shared_ptr<const Clip> SwipeMove(const char* name) {
    Synth s(0.25, kRate, 41);
    // The slow attack and the rising band make the noise pass by like air. The second voice does
    // the same higher up and more quietly, adding a sharper edge.
    s.Add({.wave = Wave::noise,
           .filter = Filter::bandPass,
           .cutoff = 700,
           .cutoffTo = 2600,
           .resonance = 1.2f,
           .envelope = {.attack = 0.09f, .decay = 0.05f, .release = 0.04f},
           .gain = 0.7f},
          0, 0.25);
    s.Add({.wave = Wave::noise,
           .filter = Filter::bandPass,
           .cutoff = 1400,
           .cutoffTo = 4000,
           .resonance = 2,
           .envelope = {.attack = 0.1f, .decay = 0.04f, .release = 0.04f},
           .gain = 0.25f},
          0, 0.25);
    return s.Finish(name, 0.6f);
}

std::shared_ptr<const Clip> SwipeUp(const char* name) {
    Synth s(0.3, kRate, 42);
    // The square and the sine below share pitch, glide and envelope so that they fuse into one
    // tone. A change to one of these values belongs in both.
    s.Add({.wave = Wave::square,
           .hz = 280,
           .toHz = 720,
           .glide = 0.18f,
           .duty = 0.25f,
           .filter = Filter::lowPass,
           .cutoff = 2500,
           .envelope = {.attack = 0.003f, .decay = 0.12f, .release = 0.03f},
           .gain = 0.35f},
          0, 0.28);
    s.Add({.wave = Wave::sine,
           .hz = 280,
           .toHz = 720,
           .glide = 0.18f,
           .envelope = {.attack = 0.003f, .decay = 0.12f, .release = 0.03f},
           .gain = 0.3f},
          0, 0.28);
    s.Add({.wave = Wave::noise,
           .filter = Filter::bandPass,
           .cutoff = 1000,
           .cutoffTo = 3000,
           .envelope = {.attack = 0.05f, .decay = 0.06f, .release = 0.03f},
           .gain = 0.2f},
          0, 0.2);
    return s.Finish(name, 0.6f);
}

std::shared_ptr<const Clip> SwipeDown(const char* name) {
    Synth s(0.35, kRate, 43);
    // The reverse of the upward swipe: the cutoff sinks from 1200 to 250 Hz, so the noise grows
    // duller as it goes.
    s.Add({.wave = Wave::noise,
           .filter = Filter::lowPass,
           .cutoff = 1200,
           .cutoffTo = 250,
           .resonance = 1,
           .envelope = {.attack = 0.05f, .decay = 0.12f, .release = 0.05f},
           .gain = 0.8f},
          0, 0.35);
    // No glide time is given, so the fall from 160 to 70 Hz takes the whole 0.3 s of the note.
    s.Add({.wave = Wave::sine,
           .hz = 160,
           .toHz = 70,
           .envelope = {.attack = 0.01f, .decay = 0.1f, .release = 0.05f},
           .gain = 0.4f},
          0, 0.3);
    return s.Finish(name, 0.6f);
}

// ---- power-ups ----

// The hoverboard powers up: buzzing saws rising through an opening filter.
std::shared_ptr<const Clip> UpSkis(const char* name) {
    Synth s(0.8, kRate, 51);
    // The detuning multiplies both ends of the glide, so the two saws stay 1% apart all the way.
    // Their beating speeds up with the pitch, from about 1 Hz at the bottom to about 9 Hz at the
    // top.
    for (float detune : {1.0f, 1.01f}) {
        s.Add({.wave = Wave::saw,
               .hz = 110 * detune,
               .toHz = 880 * detune,
               .glide = 0.6f,
               .tremoloHz = 28,
               .tremolo = 0.35f,
               .filter = Filter::lowPass,
               .cutoff = 400,
               .cutoffTo = 5000,
               .resonance = 2.5f,
               .envelope = {.attack = 0.02f, .decay = 0, .release = 0.15f},
               .gain = 0.3f},
              0, 0.8);
    }
    // An octave below the saws, with the same glide time, so it climbs in step with them and gives
    // the sound weight.
    s.Add({.wave = Wave::square,
           .hz = 55,
           .toHz = 440,
           .glide = 0.6f,
           .duty = 0.3f,
           .filter = Filter::lowPass,
           .cutoff = 1500,
           .envelope = {.attack = 0.02f, .decay = 0, .release = 0.15f},
           .gain = 0.15f},
          0, 0.8);
    return s.Finish(name, 0.7f);
}

std::shared_ptr<const Clip> Rocket(const char* name) {
    Synth s(1.2, kRate, 52);
    // Shared by the two low layers so that they swell and die as one. With no decay they hold full
    // level from 0.08 to 0.85 s, then fade over the last 0.35 s.
    const Envelope roar{.attack = 0.08f, .decay = 0, .release = 0.35f};
    s.Add({.wave = Wave::noise,
           .tremoloHz = 17,
           .tremolo = 0.3f,
           .filter = Filter::lowPass,
           .cutoff = 900,
           .resonance = 0.8f,
           .envelope = roar,
           .gain = 0.8f},
          0, 1.2);
    s.Add({.wave = Wave::noise,
           .filter = Filter::lowPass,
           .cutoff = 180,
           .resonance = 1.5f,
           .envelope = roar,
           .gain = 0.8f},
          0, 1.2);
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 3000,
           .envelope = {.attack = 0.05f, .decay = 0.3f, .sustain = 0.3f, .release = 0.3f},
           .gain = 0.15f},
          0, 1.2);
    return s.Finish(name, 0.85f);
}

// The hoverbike's engine revs up and settles.
std::shared_ptr<const Clip> Cable(const char* name) {
    Synth s(1.3, kRate, 53);
    // One envelope for all three voices. Their pitches also keep the fixed ratio 1 : 2 : 8 at both
    // ends of the glide (55, 110, 440 and 95, 190, 760), so they rev up as a single engine.
    // Changing one pitch means changing all three.
    const Envelope engine{.attack = 0.05f, .decay = 0, .release = 0.3f};
    s.Add({.wave = Wave::saw,
           .hz = 55,
           .toHz = 95,
           .glide = 0.45f,
           .tremoloHz = 30,
           .tremolo = 0.5f,
           .filter = Filter::lowPass,
           .cutoff = 700,
           .resonance = 1.2f,
           .envelope = engine,
           .gain = 0.5f},
          0, 1.3);
    s.Add({.wave = Wave::square,
           .hz = 110,
           .toHz = 190,
           .glide = 0.45f,
           .duty = 0.3f,
           .filter = Filter::lowPass,
           .cutoff = 1200,
           .envelope = engine,
           .gain = 0.2f},
          0, 1.3);
    s.Add({.wave = Wave::sine, .hz = 440, .toHz = 760, .glide = 0.45f, .envelope = engine, .gain = 0.06f}, 0,
          1.3);
    return s.Finish(name, 0.8f);
}

// A spring: a rising "sproing" with a wobble, a twang and the thunk of the board.
std::shared_ptr<const Clip> Trampoline(const char* name) {
    Synth s(0.5, kRate, 54);
    // The wobble is a fraction of the pitch, so it widens as the tone rises: about 14 Hz either
    // way at 180 Hz, about 50 Hz at 620 Hz.
    s.Add({.wave = Wave::sine,
           .hz = 180,
           .toHz = 620,
           .glide = 0.18f,
           .vibratoHz = 22,
           .vibrato = 0.08f,
           .envelope = {.attack = 0.002f, .decay = 0.18f, .release = 0.05f},
           .gain = 0.6f},
          0, 0.5);
    s.Pluck(196, 0, 0.5, 0.4f, 0.8f, 0.2f);
    s.Add({.wave = Wave::sine,
           .hz = 120,
           .toHz = 60,
           .envelope = {.attack = 0.001f, .decay = 0.03f, .release = 0.02f},
           .gain = 0.4f},
          0, 0.08);
    return s.Finish(name, 0.75f);
}

std::shared_ptr<const Clip> ParReborn(const char* name) {
    Synth s(1.4, kRate, 55);
    const std::array<int, 7> arpeggio = {72, 76, 79, 84, 88, 91, 96};
    // A C major arpeggio over two octaves, a new note every 90 ms. Each rings for 0.7 s, so up to
    // eight steps' worth of sound overlaps into a chord, and the last note ends at 1.24 s, inside
    // the buffer.
    for (int i = 0; i < 7; ++i) {
        s.Add({.wave = Wave::sine,
               .hz = Hz(arpeggio[i]),
               .fmRatio = 2,
               .fmIndex = 1,
               .fmFade = 0.2f,
               .envelope = {.attack = 0.003f, .decay = 0.35f, .release = 0.1f},
               .gain = 0.22f},
              0.09 * i, 0.7);
    }
    // A shimmering chord under the arpeggio, made of notes it also uses, so the two cannot clash.
    // It swells for 0.4 s and spends its last 0.6 s fading.
    for (int note : {84, 88, 91}) {
        s.Add({.wave = Wave::sine,
               .hz = Hz(note),
               .tremoloHz = 9,
               .tremolo = 0.5f,
               .envelope = {.attack = 0.4f, .decay = 0, .release = 0.6f},
               .gain = 0.07f},
              0, 1.4);
    }
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 6000,
           .envelope = {.attack = 0.5f, .decay = 0, .release = 0.6f},
           .gain = 0.05f},
          0, 1.3);
    return s.Finish(name, 0.75f);
}

// The hoverboard takes the hit and breaks: a falling zap with crackles.
std::shared_ptr<const Clip> ParColSkis(const char* name) {
    Synth s(0.45, kRate, 56);
    s.Add({.wave = Wave::square,
           .hz = 1800,
           .toHz = 140,
           .glide = 0.3f,
           .envelope = {.attack = 0.001f, .decay = 0.15f, .release = 0.05f},
           .gain = 0.35f},
          0, 0.4);
    s.Add({.wave = Wave::saw,
           .hz = 1200,
           .toHz = 100,
           .glide = 0.3f,
           .envelope = {.attack = 0.001f, .decay = 0.15f, .release = 0.05f},
           .gain = 0.2f},
          0, 0.4);
    // The crackles start at random within the 0.3 s that the zap takes to fall, and the latest is
    // over by 0.33 s, so they stay part of the break.
    for (int k = 0; k < 8; ++k) {
        s.Add({.wave = Wave::noise,
               .filter = Filter::bandPass,
               .cutoff = 3000,
               .envelope = {.attack = 0.0005f, .decay = 0.006f, .release = 0.01f},
               .gain = 0.4f},
              s.Random(0, 0.3f), 0.03);
    }
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 1500,
           .envelope = {.attack = 0.0005f, .decay = 0.02f, .release = 0.02f},
           .gain = 0.6f},
          0, 0.05);
    return s.Finish(name, 0.8f);
}

// ---- crashes ----

std::shared_ptr<const Clip> Collider(const char* name) {
    Synth s(0.2, kRate, 61);
    // The pitch drops within 60 ms and the note is short, which keeps this a dull knock, much
    // lighter than the full crash in ColliderDie.
    s.Add({.wave = Wave::sine,
           .hz = 130,
           .toHz = 55,
           .glide = 0.06f,
           .envelope = {.attack = 0.001f, .decay = 0.05f, .release = 0.05f},
           .gain = 0.8f},
          0, 0.2);
    s.Add({.wave = Wave::noise,
           .filter = Filter::lowPass,
           .cutoff = 600,
           .envelope = {.attack = 0.001f, .decay = 0.015f, .release = 0.02f},
           .gain = 0.5f},
          0, 0.06);
    return s.Finish(name, 0.7f);
}

// A full crash: a broadband burst, a heavy thump, ringing metal and falling debris.
std::shared_ptr<const Clip> ColliderDie(const char* name) {
    Synth s(1.2, kRate, 62);
    // Unfiltered noise covers the whole range at once. The two voices after it strengthen the low
    // end, which would sound thin from this burst alone.
    s.Add(
        {.wave = Wave::noise, .envelope = {.attack = 0.001f, .decay = 0.25f, .release = 0.2f}, .gain = 0.6f},
        0, 1.2);
    s.Add({.wave = Wave::noise,
           .filter = Filter::lowPass,
           .cutoff = 500,
           .envelope = {.attack = 0.001f, .decay = 0.15f, .release = 0.1f},
           .gain = 0.5f},
          0, 0.8);
    s.Add({.wave = Wave::sine,
           .hz = 90,
           .toHz = 40,
           .glide = 0.2f,
           .envelope = {.attack = 0.001f, .decay = 0.12f, .release = 0.1f},
           .gain = 0.8f},
          0, 0.5);
    int i = 0;
    // The five pitches are not multiples of one base, and the modulator ratio of 1.41 adds more
    // overtones that do not fit a scale, so the ear hears metal instead of a chord. The counter
    // lengthens the decay from 0.2 s for the first to 0.4 s for the last, leaving the high ring to
    // linger.
    for (float hz : {420.0f, 1130.0f, 1870.0f, 2730.0f, 3950.0f}) {
        s.Add({.wave = Wave::sine,
               .hz = hz,
               .fmRatio = 1.41f,
               .fmIndex = 2,
               .fmFade = 0.1f,
               .envelope = {.attack = 0.001f, .decay = 0.2f + 0.05f * i++, .release = 0.1f},
               .gain = 0.12f},
              0, 1.0);
    }
    // Later pieces in the count are quieter, from 0.2 down to 0.05, but their starts are random,
    // so loud and soft ones are mixed in time. The latest ends by 0.88 s.
    for (int k = 0; k < 10; ++k) {
        s.Add({.wave = Wave::noise,
               .filter = Filter::bandPass,
               .cutoff = s.Random(1500, 6000),
               .resonance = 2,
               .envelope = {.attack = 0.0005f, .decay = 0.02f, .release = 0.02f},
               .gain = 0.2f * (1 - k / 12.0f)},
              s.Random(0.1f, 0.8f), 0.08);
    }
    return s.Finish(name, 0.95f);
}

// The screen cracks: a sharp high crack and a shower of glassy tinkles, thinning out.
std::shared_ptr<const Clip> BrokenGlass(const char* name) {
    Synth s(1.0, kRate, 63);
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 2500,
           .envelope = {.attack = 0.0005f, .decay = 0.04f, .release = 0.05f},
           .gain = 0.9f},
          0, 0.2);
    constexpr int kShards = 28;
    // Raising the spread to the power 1.5 packs the shards at the start and widens the gaps later.
    // Shard 7 starts near 0.10 s, shard 14 near 0.28 s and shard 27 near 0.72 s, each plus up to
    // 20 ms. Even the last one, 0.15 s long, ends before the 1 s buffer does. The level falls
    // along with it, from 0.35 to about 0.15.
    for (int k = 0; k < kShards; ++k) {
        const double spread = double(k) / kShards;
        const double t = 0.01 + spread * std::sqrt(spread) * 0.75 + s.Random(0, 0.02f);
        s.Add({.wave = Wave::sine,
               .hz = s.Random(2500, 8000),
               .fmRatio = 2.76f,
               .fmIndex = 0.6f,
               .fmFade = 0.02f,
               .envelope = {.attack = 0.0005f, .decay = s.Random(0.02f, 0.06f), .release = 0.03f},
               .gain = 0.35f * float(1 - 0.6 * spread)},
              t, 0.15);
    }
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 5000,
           .envelope = {.attack = 0.002f, .decay = 0.15f, .release = 0.1f},
           .gain = 0.2f},
          0, 0.5);
    return s.Finish(name, 0.85f);
}

// ---- characters and messages ----

// A cartoon "boing": a falling tone with a wobble that dies away.
std::shared_ptr<const Clip> Surprise(const char* name) {
    Synth s(0.6, kRate, 71);
    // The same boing twice, an octave apart. The exact comparisons with 1 work because the values
    // come straight from the list, without arithmetic. The wobble starts at 18% of the pitch and
    // has shrunk to about 2% after half a second.
    for (float octave : {1.0f, 2.0f}) {
        s.Add({.wave = octave == 1 ? Wave::triangle : Wave::sine,
               .hz = 330 * octave,
               .toHz = 220 * octave,
               .glide = 0.5f,
               .vibratoHz = 12,
               .vibrato = 0.18f,
               .vibratoFade = 0.25f,
               .envelope = {.attack = 0.005f, .decay = 0.25f, .release = 0.05f},
               .gain = octave == 1 ? 0.5f : 0.15f},
              0, 0.6);
    }
    return s.Finish(name, 0.7f);
}

// A short brass fanfare: three quick pick-up notes and a held major chord with a cymbal.
std::shared_ptr<const Clip> BonusText(const char* name) {
    Synth s(1.0, kRate, 72);
    // Plays one note as two slightly detuned saws. The release depends on the length: a held note
    // fades for 0.25 s, while that fade would be longer than a whole 0.1 s pick-up note, which
    // gets 0.03 s instead.
    auto brass = [&](int note, double t, double length, float vibrato) {
        for (float detune : {1.0f, 1.004f}) {
            s.Add({.wave = Wave::saw,
                   .hz = Hz(note) * detune,
                   .vibratoHz = 5.5f,
                   .vibrato = vibrato,
                   .filter = Filter::lowPass,
                   .cutoff = 2500,
                   .envelope = {.attack = 0.02f,
                                .decay = 0.2f,
                                .sustain = 0.6f,
                                .release = length > 0.3 ? 0.25f : 0.03f},
                   .gain = 0.18f},
                  t, length);
        }
    };
    // The pick-ups start at 0, 0.12 and 0.24 s with 20 ms of silence between them. The chord
    // enters at 0.36 s, the next step of the same pulse, and lasts to the end of the buffer.
    for (int i = 0; i < 3; ++i)
        brass(67, 0.12 * i, 0.1, 0);
    for (int note : {72, 76, 79})
        brass(note, 0.36, 0.64, 0.008f);
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 6000,
           .envelope = {.attack = 0.001f, .decay = 0.3f, .release = 0.2f},
           .gain = 0.12f},
          0.36, 0.6);
    return s.Finish(name, 0.8f);
}

// ---- pickups ----

// The coin: a bright two-note ding. It is played at pitches 0.75 to 0.95, so it is tuned high.
std::shared_ptr<const Clip> Coin(const char* name) {
    Synth s(0.32, kRate, 81);
    s.Add({.wave = Wave::sine,
           .hz = Hz(88),
           .fmRatio = 2,
           .fmIndex = 1.2f,
           .fmFade = 0.05f,
           .envelope = {.attack = 0.001f, .decay = 0.05f, .release = 0.01f},
           .gain = 0.5f},
          0, 0.07);
    // Starts 5 ms before the first note ends, so there is no hole between them, and runs exactly
    // to the end of the 0.32 s buffer. It is a fourth higher, louder and slower to decay, so the
    // ear settles on it.
    s.Add({.wave = Wave::sine,
           .hz = Hz(93),
           .fmRatio = 2,
           .fmIndex = 1,
           .fmFade = 0.08f,
           .envelope = {.attack = 0.001f, .decay = 0.12f, .release = 0.05f},
           .gain = 0.6f},
          0.065, 0.255);
    return s.Finish(name, 0.8f);
}

// The bonus box: a three-note major chime, longer and fuller than a coin.
std::shared_ptr<const Clip> EatBonusBox(const char* name) {
    Synth s(0.6, kRate, 82);
    int i = 0;
    // The notes enter 70 ms apart and ring over each other. The third starts at 0.14 s and ends at
    // 0.59 s, just inside the buffer.
    for (int note : {88, 92, 95}) {
        s.Add({.wave = Wave::sine,
               .hz = Hz(note),
               .fmRatio = 2,
               .fmIndex = 0.8f,
               .fmFade = 0.1f,
               .envelope = {.attack = 0.001f, .decay = 0.18f, .release = 0.08f},
               .gain = 0.3f},
              0.07 * i++, 0.45);
    }
    s.Add({.wave = Wave::noise,
           .filter = Filter::highPass,
           .cutoff = 7000,
           .envelope = {.attack = 0.001f, .decay = 0.08f, .release = 0.05f},
           .gain = 0.06f},
          0, 0.2);
    return s.Finish(name, 0.75f);
}

// ---- the chaser ----

// A police whistle: a short and a long blast, trilling from the pea inside.
std::shared_ptr<const Clip> PoStart(const char* name) {
    Synth s(0.75, kRate, 91);
    // Each pair is a start and a length: one blast from 0 to 0.16 s, a gap of 60 ms, then one from
    // 0.22 to 0.72 s.
    for (auto [start, length] : {std::pair{0.0, 0.16}, std::pair{0.22, 0.5}}) {
        const Envelope blast{.attack = 0.01f, .decay = 0, .release = length > 0.2 ? 0.08f : 0.03f};
        // Pitch and loudness wobble at the same 28 Hz, so they are heard as one trill. The noise
        // that follows is centred on the same 2700 Hz and adds the breath, so both frequencies
        // should move together.
        s.Add({.wave = Wave::sine,
               .hz = 2700,
               .vibratoHz = 28,
               .vibrato = 0.04f,
               .tremoloHz = 28,
               .tremolo = 0.6f,
               .envelope = blast,
               .gain = 0.5f},
              start, length);
        s.Add({.wave = Wave::noise,
               .filter = Filter::bandPass,
               .cutoff = 2700,
               .resonance = 4,
               .envelope = blast,
               .gain = 0.25f},
              start, length);
    }
    return s.Finish(name, 0.8f);
}

// A siren's wail; from afar it is lower (moving away), muffled and dying out.
std::shared_ptr<const Clip> Siren(const char* name, bool near) {
    Synth s(1.5, kRate, near ? 92 : 93);
    // The wail swings 30% either way around this pitch, so near it moves between 630 and 1170 Hz
    // and far between 588 and 1092 Hz. At 1.4 swings a second it rises and falls about twice in
    // the clip.
    const float hz = near ? 900 : 840;
    const float cutoff = near ? 3500 : 650;
    // Near, the level holds until the final fade. Far, it starts to fall almost at once with a
    // time constant of 0.6 s.
    const Envelope env = near ? Envelope{.attack = 0.05f, .decay = 0, .release = 0.1f}
                              : Envelope{.attack = 0.02f, .decay = 0.6f, .release = 0.2f};
    // Holds what the three layers have in common. They are copies that change only wave, level
    // and, for the saw, cutoff, so they wail in step. Its wave is left at the default, which is
    // the sine.
    const Voice wail{.hz = hz,
                     .vibratoHz = 1.4f,
                     .vibrato = 0.3f,
                     .filter = Filter::lowPass,
                     .cutoff = cutoff,
                     .envelope = env};
    Voice square = wail;
    square.wave = Wave::square;
    square.gain = near ? 0.35f : 0.1f;
    Voice saw = wail;
    saw.wave = Wave::saw;
    saw.cutoff = cutoff * 0.7f;
    saw.gain = near ? 0.2f : 0.05f;
    // From afar the plain sine is the loudest layer and the harsh ones nearly vanish, which
    // muffles the sound further than the low cutoff alone.
    Voice sine = wail;
    sine.gain = near ? 0.15f : 0.3f;
    for (const Voice& v : {square, saw, sine})
        s.Add(v, 0, 1.5);
    return s.Finish(name, near ? 0.85f : 0.5f);
}

// ---- names ----

struct Recipe {
    const char* name;
    std::function<std::shared_ptr<const Clip>(const char*)> make;
};

// Built on the first call and kept until the program ends. The size is written out, so it must
// grow with the table: too many entries do not compile, but too few would leave a null name and an
// empty function at the end.
const std::array<Recipe, 25>& Recipes() {
    static const std::array<Recipe, 25> recipes = {{
        {"audioBackgrond", Background},
        {"audioRoadBonus", RoadBonus},
        {"audioButton", Button},
        {"audioTapPlay", TapPlay},
        {"audioOpenBox", OpenBox},
        {"audioSwipeMove", SwipeMove},
        {"audioSwipeUp", SwipeUp},
        {"audioSwipeDown", SwipeDown},
        {"audioUpSkis", UpSkis},
        {"audioCollider", Collider},
        {"audioColliderDie", ColliderDie},
        {"audioSurprise", Surprise},
        {"audioShowMessage", ShowMessage},
        {"audioRocket", Rocket},
        {"audioCable", Cable},
        {"audioTrapoline", Trampoline},
        {"audioBrokenGlass", BrokenGlass},
        {"audioParReborn", ParReborn},
        {"audioParColSkis", ParColSkis},
        {"audioBonusText", BonusText},
        {"audioEatBonusBox", EatBonusBox},
        {"audioPoStart", PoStart},
        {"audioPoNear", [](const char* n) { return Siren(n, true); }},
        {"audioPoFar", [](const char* n) { return Siren(n, false); }},
        {"coin", Coin},
    }};
    return recipes;
}

}  // namespace

// The names come in table order. The views point at string literals, so they stay valid after the
// vector is gone.
std::vector<std::string_view> SynthClipNames() {
    std::vector<std::string_view> names;
    for (const Recipe& r : Recipes())
        names.emplace_back(r.name);
    return names;
}

// The match is exact, including case and the spelling used in the table. Each call renders the
// clip anew, and nothing is kept here, so a caller that needs it again should hold on to the
// result.
std::shared_ptr<const Clip> SynthesizeClip(std::string_view name) {
    for (const Recipe& r : Recipes()) {
        // Passes the table's own string and not the argument, because the recipes take a
        // null-terminated string and a string view need not be one.
        if (name == r.name) return r.make(r.name);
    }
    // An unknown name is not an error here; the caller has to check for null.
    return nullptr;
}

}  // namespace audio
