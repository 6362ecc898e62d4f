// The synthesizer's voices. Oscillators keep their phase in cycles; saw and square waves are
// band-limited with PolyBLEP corrections so high notes do not fold back into noise; sines come from
// a table, which keeps a minute of music within a few tens of milliseconds at start-up.
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;

constexpr int kSineSize = 4096;

const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[i] = float(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}

// sin(2 pi x) for any x, by table and linear interpolation (error below 1e-6).
// std::floor is a library call on baseline x86-64; this runs once or twice per sample.
double Fraction(double x) {
    double whole = double(static_cast<long long>(x));
    if (whole > x) whole -= 1;
    return x - whole;
}

float SinCycles(double x) {
    double wrapped = Fraction(x);
    double position = wrapped * kSineSize;
    int index = std::min(int(position), kSineSize - 1);
    float frac = float(position - index);
    const auto& t = SineTable();
    return t[index] + (t[index + 1] - t[index]) * frac;
}

// The PolyBLEP residual that smooths a step at phase 0 of a cycle advancing by dt per sample.
float PolyBlep(double phase, double dt) {
    if (phase < dt) {
        double x = phase / dt;
        return float(x + x - x * x - 1);
    }
    if (phase > 1 - dt) {
        double x = (phase - 1) / dt;
        return float(x * x + x + x + 1);
    }
    return 0;
}

// Phases advance by less than a cycle a sample.
double Wrap(double phase) {
    return phase >= 1 ? phase - 1 : phase;
}

// A state-variable filter in its trapezoidal form: stable at any cutoff and for sweeps.
class SweepFilter {
public:
    SweepFilter(Synth::Filter kind, float q, int sampleRate)
        : kind_(kind), k_(1 / std::max(q, 0.05f)), rate_(sampleRate) {}

    void SetCutoff(double hz) {
        double limited = std::clamp(hz, 10.0, 0.45 * rate_);
        double g = std::tan(kTwoPi * 0.5 * limited / rate_);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    float Process(float x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (kind_) {
            case Synth::Filter::lowPass:
                return float(v2);
            case Synth::Filter::highPass:
                return float(x - k_ * v1 - v2);
            case Synth::Filter::bandPass:
                return float(k_ * v1);  // unity gain at the centre
            case Synth::Filter::none:
                break;
        }
        return x;
    }

private:
    Synth::Filter kind_;
    double k_;
    int rate_;
    double a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

// Sweeps are exponential: equal steps in pitch, which is how an ear hears a glide.
double SweepRatio(float from, float to, long samples) {
    if (to <= 0 || from <= 0 || samples <= 0) return 1;
    return std::pow(double(to) / from, 1.0 / samples);
}

// Adds samples one after another from a start sample: around the circle in loop mode, dropping
// what falls outside the buffer otherwise.
class Writer {
public:
    Writer(std::vector<float>& buffer, long first, bool loop)
        : data_(buffer.data()), size_(long(buffer.size())), loop_(loop) {
        at_ = loop && size_ > 0 ? ((first % size_) + size_) % size_ : first;
    }

    // False once past the end of a buffer that is not a loop.
    bool Put(float value) {
        if (at_ >= size_) {
            if (!loop_ || size_ == 0) return false;
            at_ = 0;
        }
        if (at_ >= 0) data_[at_] += value;
        ++at_;
        return true;
    }

private:
    float* data_;
    long size_;
    bool loop_;
    long at_;
};

}  // namespace

Synth::Synth(double seconds, int sampleRate, std::uint32_t seed, bool loop)
    : sampleRate_(sampleRate),
      loop_(loop),
      rng_(seed ? seed : 0x9e3779b9u),
      samples_(std::size_t(std::max(0.0, std::round(seconds * sampleRate))), 0.0f) {}

float Synth::NoteHz(int midiNote) {
    return float(440.0 * std::pow(2.0, (midiNote - 69) / 12.0));
}

float Synth::Noise() {
    // xorshift32: cheap, and the same sequence everywhere.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Synth::Random(float low, float high) {
    return low + (high - low) * (Noise() * 0.5f + 0.5f);
}

void Synth::Add(const Voice& v, double start, double length) {
    const double rate = sampleRate_;
    const long first = std::lround(start * rate);
    long count = std::lround(length * rate);
    if (!loop_) count = std::min(count, long(samples_.size()) - first);
    if (count <= 0 || v.hz <= 0) return;

    const long glideSamples = v.glide > 0 ? std::lround(v.glide * rate) : count;
    const double glideStep = SweepRatio(v.hz, v.toHz, glideSamples);
    const double cutoffStep = SweepRatio(v.cutoff, v.cutoffTo, count);
    const Envelope& e = v.envelope;
    const long attackSamples = std::max(1L, std::lround(e.attack * rate));
    const long releaseSamples = std::max(1L, std::lround(e.release * rate));
    const double decayStep = e.decay > 0 ? std::exp(-1.0 / (e.decay * rate)) : 1.0;
    const double vibratoStep = v.vibratoFade > 0 ? std::exp(-1.0 / (v.vibratoFade * rate)) : 1.0;
    const double fmStep = v.fmFade > 0 ? std::exp(-1.0 / (v.fmFade * rate)) : 1.0;

    Writer out(samples_, first, loop_);
    SweepFilter filter(v.filter, v.resonance, sampleRate_);
    double cutoff = v.cutoff;
    if (v.filter != Filter::none) filter.SetCutoff(cutoff);

    const double perSample = 1 / rate;  // multiplying beats dividing in the loop below
    double hz = v.hz;
    double phase = 0, vibratoPhase = 0, tremoloPhase = 0, modPhase = 0;
    double vibratoDepth = v.vibrato, fmIndex = v.fmIndex, fall = 1;
    for (long i = 0; i < count; ++i) {
        double instant = hz;
        if (vibratoDepth != 0) {
            instant *= 1 + vibratoDepth * SinCycles(vibratoPhase);
            vibratoPhase += v.vibratoHz * perSample;
            vibratoDepth *= vibratoStep;
        }
        const double dt = std::min(instant * perSample, 0.5);

        float s = 0;
        switch (v.wave) {
            case Wave::sine:
                if (v.fmRatio > 0) {
                    s = SinCycles(phase + fmIndex / kTwoPi * SinCycles(modPhase));
                    modPhase = Fraction(modPhase + dt * v.fmRatio);
                    fmIndex *= fmStep;
                } else {
                    s = SinCycles(phase);
                }
                break;
            case Wave::triangle:
                s = float(4 * std::abs(phase - 0.5) - 1);
                break;
            case Wave::saw:
                s = float(2 * phase - 1) - PolyBlep(phase, dt);
                break;
            case Wave::square:
                s = (phase < v.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                    PolyBlep(Fraction(phase + 1 - v.duty), dt);
                break;
            case Wave::noise:
                s = Noise();
                break;
        }
        phase = Wrap(phase + dt);
        if (i < glideSamples) hz *= glideStep;

        if (v.filter != Filter::none) {
            if (cutoffStep != 1 && (i & 15) == 0) {
                filter.SetCutoff(cutoff);
            }
            cutoff *= cutoffStep;
            s = filter.Process(s);
        }

        double level = 1;
        if (i < attackSamples) {
            level = double(i) / attackSamples;
        } else if (e.decay > 0) {
            fall *= decayStep;
            level = e.sustain + (1 - e.sustain) * fall;
        }
        const long left = count - i;
        if (left < releaseSamples) level *= double(left) / releaseSamples;
        if (v.tremolo > 0) {
            level *= 1 - v.tremolo * (0.5 + 0.5 * SinCycles(tremoloPhase));
            tremoloPhase += v.tremoloHz * perSample;
        }
        if (!out.Put(float(s * level * v.gain))) break;
    }
}

void Synth::Pluck(float hz, double start, double length, float gain, float brightness, float sustain) {
    if (hz <= 0) return;
    const long period = std::max(2L, std::lround(sampleRate_ / hz));
    std::vector<float> ring(static_cast<std::size_t>(period));
    // The pluck: noise, smoothed more for a duller string.
    const float smooth = std::clamp(1 - brightness, 0.0f, 0.95f);
    float previous = 0;
    for (float& r : ring) {
        previous = previous * smooth + Noise() * (1 - smooth);
        r = previous;
    }
    // Per-period loss chosen so the string fades by 60 dB over about `sustain` * 2 seconds.
    const double ringSeconds = 0.05 + 2.0 * std::clamp(sustain, 0.0f, 1.0f);
    const float loss = float(std::pow(0.001, 1.0 / (ringSeconds * hz)));
    const long first = std::lround(start * sampleRate_);
    const long count = std::lround(length * sampleRate_);
    const long releaseSamples = std::min(count, long(0.01 * sampleRate_) + 1);
    Writer out(samples_, first, loop_);
    std::size_t at = 0;
    for (long i = 0; i < count; ++i) {
        const std::size_t next = (at + 1) % ring.size();
        const float sample = ring[at];
        ring[at] = loss * 0.5f * (ring[at] + ring[next]);
        at = next;
        float level = gain;
        if (count - i < releaseSamples) level *= float(count - i) / releaseSamples;
        if (!out.Put(sample * level)) break;
    }
}

void Synth::Mix(const Synth& other, float gain, double start) {
    Writer out(samples_, std::lround(start * sampleRate_), loop_);
    for (float sample : other.samples_) {
        if (!out.Put(sample * gain)) break;
    }
}

void Synth::Echo(double delay, float feedback, float wet) {
    const long size = long(samples_.size());
    const long d = std::lround(delay * sampleRate_);
    if (d <= 0 || d >= size) return;
    // echoes[n] = dry[n - d] + feedback * echoes[n - d]. Around a loop the tail of the end feeds
    // the start; a second pass settles that, since 'feedback' has died out long before a lap.
    std::vector<float> echoes(std::size_t(size), 0.0f);
    const int passes = loop_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (long n = 0; n < size; ++n) {
            long from = n - d;
            if (from < 0) {
                if (!loop_) continue;
                from += size;
            }
            echoes[std::size_t(n)] = samples_[std::size_t(from)] + feedback * echoes[std::size_t(from)];
        }
    }
    for (long n = 0; n < size; ++n)
        samples_[std::size_t(n)] += wet * echoes[std::size_t(n)];
}

std::shared_ptr<const Clip> Synth::Finish(std::string name, float peak) const {
    std::vector<float> out = samples_;
    if (!loop_) {
        const std::size_t in = std::min(out.size(), std::size_t(sampleRate_ / 4000 + 1));
        const std::size_t tail = std::min(out.size(), std::size_t(sampleRate_ / 200 + 1));
        for (std::size_t i = 0; i < in; ++i)
            out[i] *= float(i) / in;
        for (std::size_t i = 0; i < tail; ++i)
            out[out.size() - 1 - i] *= float(i) / tail;
    }
    float highest = 0;
    for (float s : out)
        highest = std::max(highest, std::abs(s));
    if (highest > 0) {
        const float scale = peak / highest;
        for (float& s : out)
            s *= scale;
    }
    return Clip::Create(std::move(name), sampleRate_, std::move(out));
}

}  // namespace audio
