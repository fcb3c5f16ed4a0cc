#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

// Measures for rendered instrument audio: shared by the tests that play the
// stand-in instrument directly and through the host.
namespace tw::instrument::testkit {

// The frequency of a periodic signal from its rising zero crossings, each
// placed between its two samples by linear interpolation; 0 when fewer than
// three crossings are found.
inline double frequencyByZeroCrossings(const float* samples, size_t count, double sampleRate)
{
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < count; ++i) {
        const float a = samples[i - 1];
        const float b = samples[i];
        if (a < 0.0f && b >= 0.0f) {
            const double at = double(i - 1) + double(a) / double(a - b);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3)
        return 0;
    return double(crossings - 1) * sampleRate / (last - first);
}

inline double frequencyByZeroCrossings(const std::vector<float>& samples, double sampleRate)
{
    return frequencyByZeroCrossings(samples.data(), samples.size(), sampleRate);
}

inline float peakOf(const float* samples, size_t count)
{
    float peak = 0;
    for (size_t i = 0; i < count; ++i)
        peak = std::fmax(peak, std::fabs(samples[i]));
    return peak;
}

inline float peakOf(const std::vector<float>& samples)
{
    return peakOf(samples.data(), samples.size());
}

// A4 = 440 Hz in equal temperament.
inline double noteFrequency(int note)
{
    return 440.0 * std::exp2((note - 69) / 12.0);
}

}  // namespace tw::instrument::testkit
