/*
 * Keeps the times of the latest changes in 21 slots, newest first and shifted on each change,
 * measured on a process-wide steady clock.
 */
#include "display/SellingSpeed.h"

#include <QElapsedTimer>

#include <cmath>

namespace display {

namespace {
class Steady : public SaleClock
{
public:
    Steady() { timer_.start(); }
    double Seconds() const override { return timer_.nsecsElapsed() / 1e9; }

private:
    QElapsedTimer timer_;
};
} // namespace

const SaleClock &SteadyClock()
{
    static const Steady clock;
    return clock;
}

void SellingSpeed::Record(double number, double now)
{
    // last_ starts at 0, so a first number of 0 records nothing.
    if (number == last_)
        return;
    last_ = number;
    for (int i = kSlots - 1; i > 0; --i)
        slots_[i] = slots_[i - 1];
    slots_[0] = now;
}

std::optional<int> SellingSpeed::Figure(int n, double now) const
{
    if (n < 1 || n >= kSlots || !slots_[n])
        return std::nullopt;
    // E.g. changes at 100, 130 and 160, now 175, n 2: floor(175 − 130) = 45, and 45 / 2 floors to
    // 22.
    return int(std::floor(std::floor(now - *slots_[n - 1]) / n));
}

} // namespace display
