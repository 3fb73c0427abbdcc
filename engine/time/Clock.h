#pragma once

// Where the frame loop reads the time from. The game uses the real clock; tests and the
// headless runner use a manual one that moves only when told to.

namespace engine
{

class Clock
{
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed point; never goes backwards.
    virtual double Now() const = 0;
    // True when the clock moves only when told: work done elsewhere (worker threads) must then
    // land on a fixed frame, so that the same inputs give the same frames.
    virtual bool IsManual() const { return false; }
};

class RealClock final : public Clock
{
public:
    double Now() const override;
};

class ManualClock final : public Clock
{
public:
    double Now() const override { return now; }
    bool IsManual() const override { return true; }
    void Advance(double _seconds) { now += _seconds > 0.0 ? _seconds : 0.0; }

private:
    double now = 0.0;
};

} // namespace engine
