#include "analysis/longitude_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro {

namespace {

// Below this magnitude there are only a few samples; they are taken one addition at a time.
constexpr double SmallestRunStart = 0.0625;

// How many samples after x (itself a sample) follow from it by one fixed increment, and that
// increment; step > 0.
std::size_t FixedSteps(double x, double step, double end, double& increment) {
    // Small steps only, so that the first increment below is an exact difference.
    if (!(std::fabs(x) >= SmallestRunStart) || !(step < std::fabs(x) / 4))
        return 0;
    const int exponent = std::ilogb(x);
    const double spacing = std::ldexp(1.0, exponent - (std::numeric_limits<double>::digits - 1));
    const double units = step / spacing;
    if (units - std::floor(units) == 0.5)
        return 0;
    // The exact sums have to stay within [2^e, 2^(e+1)] above zero, [-2^(e+1), -2^e] below it.
    const double limit = x > 0 ? std::ldexp(1.0, exponent + 1) : -std::ldexp(1.0, exponent);
    increment = (x + step) - x;
    if (!(increment > 0))
        return 0;
    // fits(1) holds only when the first sum stayed inside, and then increment is step rounded to
    // the spacing. While x + m * increment stays below limit it is exact, and a value that does
    // not rounds to limit or above, so the comparisons are exact. fits(m + 1) means the sum after
    // sample m stayed inside as well.
    const auto fits = [&](double m) {
        const double y = x + m * increment;
        return y < limit && y <= end;
    };
    double m = std::floor((std::min(limit, end) - x) / increment);
    if (!(m >= 0))
        m = 0;
    while (m > 0 && !fits(m))
        --m;
    while (fits(m + 1))
        ++m;
    return static_cast<std::size_t>(m);
}

} // namespace

LongitudeSamples::LongitudeSamples(double start, double step, double end) {
    if (!std::isfinite(step) || step == 0) {
        complete_ = false;
        return;
    }
    // Rounding to nearest is symmetric, so a downward loop is the negated upward one.
    sign_ = step > 0 ? 1 : -1;
    AddRuns(sign_ * start, sign_ * step, sign_ * end);
}

void LongitudeSamples::AddRuns(double x, double step, double end) {
    std::size_t index = 0;
    while (x <= end) {
        if (runCount_ == MaxRuns) {
            complete_ = false;
            return;
        }
        double increment = 0;
        const std::size_t further = FixedSteps(x, step, end, increment);
        runs_[runCount_++] = {index, x, increment};
        index += further + 1;
        const double last = further == 0 ? x : x + static_cast<double>(further) * increment;
        const double next = last + step;
        if (next == last) { // the loop would never end
            complete_ = false;
            return;
        }
        x = next;
    }
    count_ = index;
}

double LongitudeSamples::At(std::size_t index) const {
    const Run* run = std::upper_bound(runs_.data(), runs_.data() + runCount_, index,
                                      [](std::size_t i, const Run& r) { return i < r.First; }) -
                     1;
    const double value = sign_ * (run->Base + static_cast<double>(index - run->First) * run->Increment);
    // A sum that comes out exactly zero is +0, whichever way the loop runs.
    return value == 0 ? 0.0 : value;
}

} // namespace velkaro
