// The synthesized sounds: every name the game binds has a clip, each clip is a usable sound (a
// sensible length, audible, never clipping, no click at either end), and a few measurements per
// sound show it is what it names: a high ding, a noisy crash, a rising jump, a steady beat.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "SoundMeasure.h"
#include "platform/audio/SynthClips.h"

namespace {

using soundtest::Rms;
using soundtest::SpectrumOf;

// Synthesizes clips by name and judges them from their samples, with the level and spectrum
// measurements of SoundMeasure.h. The first tests cover what holds for the whole list of names:
// presence, length, level and repeatability. The music tests go through FindBeat, which turns a
// loop into a beat length and a strength, and use those to check the seam and the tempo. The last
// test runs a table of predicates, which compare thirds of a clip or its whole spectrum. IsMusic
// picks the two loops that get a longer length range and skip the silent-ends check.
bool IsMusic(std::string_view name) {
    return name == "audioBackgrond" || name == "audioRoadBonus";
}

// Cuts out third 0, 1 or 2 as its own vector. The division rounds down, so up to two frames at the
// very end belong to no third: with 1000 frames n is 333 and third 2 covers frames 666 to 998.
std::vector<float> Part(const audio::Clip& clip, int third) {
    const std::size_t n = clip.frameCount() / 3;
    const std::vector<float> all = clip.samples();
    return std::vector<float>(all.begin() + std::ptrdiff_t(n * third),
                              all.begin() + std::ptrdiff_t(n * (third + 1)));
}

// The span only borrows the samples. Passing a fresh Part() result is fine, because that temporary
// lives until the whole calling expression is done.
double Centroid(const audio::Clip& clip, std::span<const float> part) {
    return SpectrumOf(part, clip.sampleRate()).CentroidHz();
}

TEST(SynthClips, EverySoundTheGameNamesIsThere) {
    const std::vector<std::string_view> names = audio::SynthClipNames();
    const std::set<std::string_view> unique(names.begin(), names.end());
    // A set drops duplicates, so equal sizes mean no name is listed twice.
    EXPECT_EQ(unique.size(), names.size());
    for (const char* wanted :
         {"audioBackgrond",   "audioRoadBonus",   "audioButton",      "audioTapPlay",    "audioOpenBox",
          "audioSwipeMove",   "audioSwipeUp",     "audioSwipeDown",   "audioUpSkis",     "audioCollider",
          "audioColliderDie", "audioSurprise",    "audioShowMessage", "audioRocket",     "audioCable",
          "audioTrapoline",   "audioBrokenGlass", "audioParReborn",   "audioParColSkis", "audioBonusText",
          "audioEatBonusBox", "audioPoStart",     "audioPoNear",      "audioPoFar",      "coin"}) {
        EXPECT_TRUE(unique.count(wanted)) << wanted;
    }
    // Lookup has to be exact: a different case, a trailing space or an empty name gives a null
    // clip, not the nearest match.
    for (const char* unknown :
         {"", "audioBackground" /* the game spells it without the u */, "Coin", "coin "}) {
        EXPECT_EQ(audio::SynthesizeClip(unknown), nullptr) << '"' << unknown << '"';
    }
}

TEST(SynthClips, EachIsAShortAudibleSoundThatNeverClipsOrClicks) {
    for (std::string_view name : audio::SynthClipNames()) {
        SCOPED_TRACE(std::string(name));
        auto clip = audio::SynthesizeClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        if (IsMusic(name)) {
            // Only the length is checked for music here. A loop need not start or end at silence,
            // since its end runs into its start; MusicLoopsJoinWithoutASeam checks that join.
            EXPECT_GE(clip->length(), 8.0);
            EXPECT_LE(clip->length(), 16.0);
        } else {
            EXPECT_GE(clip->length(), 0.05);
            EXPECT_LE(clip->length(), 1.5);
            // Starts and ends at silence: no click when it starts or stops.
            EXPECT_LT(std::abs(clip->samples().front()), 1e-3f);
            EXPECT_LT(std::abs(clip->samples().back()), 1e-3f);
        }
        // Peak and RMS guard against different failures. The peak bounds catch clipping and a clip
        // that is too faint, while the RMS floor catches one that has a single loud spike and is
        // otherwise nearly silent.
        const float peak = soundtest::Peak(clip->samples());
        EXPECT_LE(peak, 1.0f);
        EXPECT_GE(peak, 0.3f);
        EXPECT_GT(Rms(clip->samples()), 0.03);
    }
}

// Each name is synthesized twice and compared sample for sample with no tolerance, so any noise in
// a sound has to come out the same on each call.
TEST(SynthClips, TheSameOnEveryStart) {
    for (const char* name : {"audioColliderDie", "audioBrokenGlass", "audioRoadBonus"}) {
        EXPECT_EQ(audio::SynthesizeClip(name)->samples(), audio::SynthesizeClip(name)->samples()) << name;
    }
}

// The beat, from the onsets: rises of loudness in 1 ms steps, correlated with themselves around
// the loop at lags of 0.3 to 0.6 s (one beat of a 100 to 200 bpm tune).
struct Beat {
    // Stays 0 when no lag correlates positively. The callers divide by it, so they depend on a
    // beat having been found.
    double seconds = 0;
    double strength = 0;  // correlation at that lag, 0..1
};

// Autocorrelates the loudness rises and returns the lag that matches best. The clip must hold at
// least one hop and must vary in loudness, because the mean divides by the number of hops and the
// strength by their energy.
Beat FindBeat(const audio::Clip& clip) {
    // Rounds down to whole frames: at 22050 Hz a hop is 22 frames, a little under 1 ms. The result
    // is computed from lag * hop, so the rounding does not skew the beat length.
    const std::size_t hop = std::size_t(clip.sampleRate() / 1000);
    std::vector<double> rise;
    double previous = 0;
    for (std::size_t i = 0; i + hop <= clip.frameCount(); i += hop) {
        const double level = Rms(std::span<const float>(clip.samples()).subspan(i, hop));
        // Falls in loudness count as 0, so a decaying note leaves only its attack. The first hop
        // is compared with silence and so counts its full level as a rise.
        rise.push_back(std::max(0.0, level - previous));
        previous = level;
    }
    double mean = 0;
    for (double r : rise)
        mean += r;
    mean /= double(rise.size());
    double energy = 0;
    // Without removing the mean, the constant part of the rises would correlate at every lag and
    // hide the beat. The energy left over is the correlation at lag 0, the largest possible, which
    // keeps the strength at 1 or below.
    for (double& r : rise) {
        r -= mean;
        energy += r * r;
    }
    Beat best;
    for (std::size_t lag = 300; lag <= 600; ++lag) {
        double sum = 0;
        // The index wraps at the end because the clip is a loop: an onset near the end is matched
        // with one just after the start.
        for (std::size_t i = 0; i < rise.size(); ++i)
            sum += rise[i] * rise[(i + lag) % rise.size()];
        // The strict comparison keeps the shortest lag when two are equally strong. At 22050 Hz,
        // lag 500 with hop 22 gives 11000 / 22050, about 0.499 s.
        if (sum / energy > best.strength) best = {double(lag * hop) / clip.sampleRate(), sum / energy};
    }
    return best;
}

// Played back to back, a loop must neither click nor stumble where the end meets the start: the
// waveform runs on, and the loop holds a whole number of bars.
TEST(SynthClips, MusicLoopsJoinWithoutASeam) {
    for (const char* name : {"audioBackgrond", "audioRoadBonus"}) {
        SCOPED_TRACE(name);
        auto clip = audio::SynthesizeClip(name);
        const std::vector<float>& s = clip->samples();
        const std::size_t n = s.size();
        const std::size_t window = std::size_t(clip->sampleRate() / 50);  // 20 ms

        // The limit comes from the loop itself: the steepest step within the last and first 20 ms,
        // 441 samples each at 22050 Hz. A loud or bright passage may therefore step further at the
        // seam than a quiet one.
        float steepest = 0;  // the largest step between neighbouring samples near the seam
        for (std::size_t i = n - window; i + 1 < n; ++i)
            steepest = std::max(steepest, std::abs(s[i + 1] - s[i]));
        for (std::size_t i = 0; i + 1 < window; ++i)
            steepest = std::max(steepest, std::abs(s[i + 1] - s[i]));
        // The step from the last sample to the first is the one a listener hears when the loop
        // repeats. It is left out of steepest, so it cannot excuse itself.
        EXPECT_LE(std::abs(s[n - 1] - s[0]), steepest);

        // A bar is taken as four beats. A loop measured at 31.95 beats is 0.05 from 32 and passes,
        // while 30 beats is 2 away from the nearest multiple of four and fails.
        const double beats = clip->length() / FindBeat(*clip).seconds;
        EXPECT_NEAR(beats, 4 * std::round(beats / 4), 0.1) << "beats in the loop";
    }
}

TEST(SynthClips, MusicHasASteadyBeatAndTheBonusRoadIsFasterAndBrighter) {
    auto menu = audio::SynthesizeClip("audioBackgrond");
    auto bonus = audio::SynthesizeClip("audioRoadBonus");
    const Beat menuBeat = FindBeat(*menu);
    const Beat bonusBeat = FindBeat(*bonus);
    for (const Beat& beat : {menuBeat, bonusBeat}) {
        EXPECT_GT(beat.strength, 0.3);
        // 110 and 170 bpm are beats of about 0.545 s and 0.353 s, both well inside the 0.3 to 0.6
        // s that FindBeat searches, so a result at the edge of the search fails.
        EXPECT_GT(60 / beat.seconds, 110.0);  // upbeat
        EXPECT_LT(60 / beat.seconds, 170.0);
    }
    // The beat has to be more than 5% shorter: against a menu beat of 0.5 s the bonus beat must
    // stay under 0.475 s.
    EXPECT_LT(bonusBeat.seconds, 0.95 * menuBeat.seconds);

    const auto menuSpectrum = SpectrumOf(menu->samples(), menu->sampleRate());
    const auto bonusSpectrum = SpectrumOf(bonus->samples(), bonus->sampleRate());
    EXPECT_GT(bonusSpectrum.CentroidHz(), 1.15 * menuSpectrum.CentroidHz());
    for (const auto* spectrum : {&menuSpectrum, &bonusSpectrum}) {
        // These are shares of power, which low notes dominate, so the floors drop steeply with
        // frequency. They only show that each layer is present, not that the mix is balanced.
        EXPECT_GT(spectrum->BandFraction(30, 250), 0.3);        // kick and bass
        EXPECT_GT(spectrum->BandFraction(250, 4000), 0.08);     // chords and tune
        EXPECT_GT(spectrum->BandFraction(4000, 11025), 0.002);  // hats
    }
}

// One row of the table below. The text in what serves only the failure message; holds makes the
// decision.
struct Character {
    const char* name;
    const char* what;
    std::function<bool(const audio::Clip&)> holds;
};

TEST(SynthClips, EachSoundsLikeWhatItNames) {
    // These helpers are captured by reference in the table's predicates, so they must stay in
    // scope for as long as the table is used.
    auto spectrum = [](const audio::Clip& c) { return SpectrumOf(c.samples(), c.sampleRate()); };
    // Compares brightness, not pitch: if the first third centres on 1000 Hz, the last must centre
    // above 1300 Hz.
    auto rises = [](const audio::Clip& c) { return Centroid(c, Part(c, 2)) > 1.3 * Centroid(c, Part(c, 0)); };
    auto falls = [](const audio::Clip& c) {
        return Centroid(c, Part(c, 0)) > 1.25 * Centroid(c, Part(c, 2));
    };
    // The last third must keep more than half the RMS level of the first. audioPoFar uses the
    // negation, so it has to drop to half or less.
    auto sustains = [](const audio::Clip& c) { return Rms(Part(c, 2)) > 0.5 * Rms(Part(c, 0)); };
    const Character characters[] = {
        // Even at the lowest pitch of a coin series (0.75) the coin rings above 1 kHz.
        {"coin", "a high ding", [&](const audio::Clip& c) { return 0.75 * spectrum(c).DominantHz() > 1000; }},
        {"audioColliderDie", "a broadband crash",
         [&](const audio::Clip& c) {
             // Flatness alone could be met by noise in a narrower range, so the low, middle and
             // high bands must each hold over a tenth of the power as well.
             const auto s = spectrum(c);
             return s.Flatness() > 0.3 && s.BandFraction(0, 250) > 0.1 && s.BandFraction(250, 2000) > 0.1 &&
                    s.BandFraction(2000, 11025) > 0.1;
         }},
        {"audioBrokenGlass", "a bright shatter",
         [&](const audio::Clip& c) { return spectrum(c).CentroidHz() > 3500; }},
        {"audioCollider", "a low thud", [&](const audio::Clip& c) { return spectrum(c).CentroidHz() < 300; }},
        {"audioSwipeDown", "a low swoosh",
         [&](const audio::Clip& c) { return spectrum(c).CentroidHz() < 500; }},
        {"audioPoStart", "a whistle",
         [&](const audio::Clip& c) {
             // The dominant frequency places the whistle and the low flatness shows that it is a
             // tone: noise could also peak in this range, but its flatness would be far higher.
             const double hz = spectrum(c).DominantHz();
             return hz > 2000 && hz < 3500 && spectrum(c).Flatness() < 0.05;
         }},
        {"audioSwipeUp", "a rising jump", rises},
        {"audioTapPlay", "a rising whoosh and chime", rises},
        {"audioUpSkis", "an electric rise", rises},
        {"audioTrapoline", "a rising spring", rises},
        {"audioParColSkis", "a falling zap", falls},
        {"audioSurprise", "a falling boing", falls},
        {"audioRocket", "a roar that holds", sustains},
        {"audioCable", "an engine that holds", sustains},
        {"audioPoNear", "a siren that holds", sustains},
        {"audioPoFar", "a siren that fades away", [&](const audio::Clip& c) { return !sustains(c); }},
    };
    for (const Character& c : characters) {
        auto clip = audio::SynthesizeClip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_TRUE(c.holds(*clip)) << c.name << " should sound like " << c.what;
    }

    // The two sirens are also compared with each other, since passing their own rows says nothing
    // about which is duller or quieter.
    auto near = audio::SynthesizeClip("audioPoNear");
    auto far = audio::SynthesizeClip("audioPoFar");
    EXPECT_LT(spectrum(*far).CentroidHz(), 0.9 * spectrum(*near).CentroidHz()) << "a far siren is muffled";
    EXPECT_LT(Rms(far->samples()), 0.5 * Rms(near->samples())) << "a far siren is quieter";
}

}  // namespace
