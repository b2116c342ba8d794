#pragma once

#include <array>
#include <cstddef>

namespace velkaro {

// Responsible for the values a stepping loop visits: start, start + step, then that value + step,
// and so on, each sum rounded to double, for as long as the value has not passed end. Any sample
// can be read without doing the additions before it.
//
// Between two powers of two the doubles are evenly spaced, so adding step to a value there lands
// on the value plus step rounded to that spacing: the same increment every time, as long as the
// exact sum stays inside the power-of-two range and step is not exactly half-way between two
// multiples of the spacing (then the rounding goes by parity). The samples are therefore kept as
// runs of one fixed increment; where a run ends (a power of two, near zero) the next sample is
// the real rounded sum again.
class LongitudeSamples {
public:
    LongitudeSamples(double start, double step, double end);

    // False when the samples would need more runs than are kept, or step cannot advance; the
    // caller then has to do the additions itself.
    bool Complete() const { return complete_; }
    std::size_t Count() const { return count_; }
    double At(std::size_t index) const;

private:
    struct Run {
        std::size_t First;
        double Base;
        double Increment;
    };
    static constexpr std::size_t MaxRuns = 128;

    // Runs are built on the increasing values sign_ × sample.
    void AddRuns(double start, double step, double end);

    std::array<Run, MaxRuns> runs_{};
    std::size_t runCount_ = 0;
    std::size_t count_ = 0;
    double sign_ = 1;
    bool complete_ = true;
};

} // namespace velkaro
