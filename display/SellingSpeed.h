#pragma once
// The selling speed of the live screens: the times of the latest changes of
// the current object, and seconds per object over the latest n of them.
//
// Times come from a clock that runs on across midnight (seconds since some
// fixed moment), so an auction running past midnight never shows a negative
// speed. Tests give the screens a clock of their own.

#include <array>
#include <optional>

namespace display {

class SaleClock
{
public:
    virtual ~SaleClock() = default;
    // Seconds since a fixed moment; never goes back.
    virtual double Seconds() const = 0;
};

// The process's monotonic clock.
const SaleClock &SteadyClock();

class SellingSpeed
{
public:
    static constexpr int kSlots = 21;

    // Records `number` as the current object at `now`; a number that stays
    // current is one change.
    void Record(double number, double now);
    // Whole seconds per object over the latest `n` changes, counted up to
    // `now`: Int(Int(now − time of the n-th latest change) / n). Nothing for
    // an n outside 1..20 or while fewer than n + 1 changes were seen.
    std::optional<int> Figure(int n, double now) const;

private:
    double last_ = 0;
    std::array<std::optional<double>, kSlots> slots_{};
};

} // namespace display
