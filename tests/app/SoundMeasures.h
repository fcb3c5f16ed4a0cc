#pragma once
// What the tests that listen to rendered audio measure: the level of a range
// of samples (root mean square, peak), its longest silence and its pitch from
// the rising zero crossings. The pitch takes the median period and then the
// mean of the periods near it, so that a block lost under load (silent, or
// cut) does not count.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace tw::test {

inline double rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t k = from; k < to && k < samples.size(); ++k)
        sum += double(samples[k]) * samples[k];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline float peak(const std::vector<float>& samples, size_t from, size_t to)
{
    float most = 0;
    for (size_t k = from; k < to && k < samples.size(); ++k)
        most = std::max(most, std::fabs(samples[k]));
    return most;
}

// The runs of at least `length` samples that are exactly 0 (a block the
// player or the server dropped; no note's wave holds so many), as pairs of
// their first sample and their length.
inline std::vector<std::pair<size_t, size_t>> zeroRuns(const std::vector<float>& samples, size_t from, size_t to,
                                                       size_t length = 16)
{
    std::vector<std::pair<size_t, size_t>> runs;
    size_t run = 0;
    for (size_t k = from; k <= to && k <= samples.size(); ++k) {
        if (k < to && k < samples.size() && samples[k] == 0.0f) {
            ++run;
            continue;
        }
        if (run >= length)
            runs.emplace_back(k - run, run);
        run = 0;
    }
    return runs;
}

// The longest run of samples in [from, to) that are silent (below level) on
// both channels: a hole in a note that should sound throughout.
inline size_t longestSilence(const std::vector<float>& left, const std::vector<float>& right, size_t from, size_t to,
                             float level = 1e-4f)
{
    size_t longest = 0;
    size_t run = 0;
    for (size_t k = from; k < to && k < left.size() && k < right.size(); ++k) {
        run = std::fabs(left[k]) < level && std::fabs(right[k]) < level ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Crossings are placed between samples by linear interpolation; 0 when
// fewer than ten are found.
inline double frequencyOf(const std::vector<float>& samples, size_t from, size_t to, double rate)
{
    std::vector<double> crossings;
    for (size_t k = from + 1; k < to && k < samples.size(); ++k) {
        const float a = samples[k - 1];
        const float b = samples[k];
        if (a < 0.0f && b >= 0.0f)
            crossings.push_back(double(k - 1) + double(-a) / double(b - a));
    }
    if (crossings.size() < 10)
        return 0.0;
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    std::vector<double> sorted = periods;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    double sum = 0;
    int count = 0;
    for (double period : periods) {
        if (std::fabs(period - median) < 0.05 * median) {
            sum += period;
            ++count;
        }
    }
    return count > 0 ? rate / (sum / count) : 0.0;
}

}  // namespace tw::test
