// Measurements the audio tests take of rendered and synthesized sound: levels, pitch by zero
// crossings, and an averaged spectrum (Hann-windowed FFT frames) for dominant frequency,
// brightness, noisiness and band energy. Also a capture of the sound layer's error lines.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/LogCapture.h"

namespace soundtest {

inline float Peak(std::span<const float> x) {
    float peak = 0;
    for (float s : x)
        peak = std::max(peak, std::abs(s));
    return peak;
}

inline double Rms(std::span<const float> x) {
    if (x.empty()) return 0;
    double sum = 0;
    for (float s : x)
        sum += double(s) * s;
    return std::sqrt(sum / double(x.size()));
}

// Pitch of a clean periodic signal: rising zero crossings per second, with the crossing times
// interpolated between samples.
inline double ZeroCrossingHz(std::span<const float> x, int sampleRate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t = double(i - 1) + x[i - 1] / double(x[i - 1] - x[i]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * sampleRate / (last - first);
}

inline void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power by frequency bin, averaged over half-overlapping frames; bin k is k * rate / frame Hz.
struct Spectrum {
    std::vector<double> power;
    double binHz = 0;

    double HzOf(std::size_t bin) const { return double(bin) * binHz; }

    double DominantHz() const {
        std::size_t best = 1;
        for (std::size_t k = 1; k < power.size(); ++k) {
            if (power[k] > power[best]) best = k;
        }
        return HzOf(best);
    }

    double CentroidHz() const {
        double weighted = 0, total = 0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            weighted += HzOf(k) * power[k];
            total += power[k];
        }
        return total > 0 ? weighted / total : 0;
    }

    // Share of the power between lowHz and highHz.
    double BandFraction(double lowHz, double highHz) const {
        double band = 0, total = 0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            total += power[k];
            if (HzOf(k) >= lowHz && HzOf(k) < highHz) band += power[k];
        }
        return total > 0 ? band / total : 0;
    }

    // Geometric over arithmetic mean of the power from 100 Hz up: near 1 for noise, near 0 for
    // a few clean tones.
    double Flatness() const {
        double logSum = 0, sum = 0;
        int count = 0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            if (HzOf(k) < 100) continue;
            logSum += std::log(power[k] + 1e-20);
            sum += power[k];
            ++count;
        }
        return count && sum > 0 ? std::exp(logSum / count) / (sum / count) : 0;
    }
};

inline Spectrum SpectrumOf(std::span<const float> x, int sampleRate, std::size_t frame = 2048) {
    Spectrum out;
    out.binHz = double(sampleRate) / double(frame);
    out.power.assign(frame / 2, 0.0);
    std::vector<std::complex<double>> buffer(frame);
    for (std::size_t start = 0; start < x.size(); start += frame / 2) {
        for (std::size_t i = 0; i < frame; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(frame));
            buffer[i] = start + i < x.size() ? x[start + i] * window : 0.0;
        }
        Fft(buffer);
        for (std::size_t k = 0; k < frame / 2; ++k)
            out.power[k] += std::norm(buffer[k]);
        if (start + frame >= x.size()) break;
    }
    return out;
}

}  // namespace soundtest
