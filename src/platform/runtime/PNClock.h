#pragma once

/// The one clock behind the run loop, queue timers, animations and value timings. Tests put their own in its place.
class PNClock {
public:
    /// Seconds of system uptime. Any thread.
    static double now();
    /// Seconds since 1970, for dates.
    static double absoluteTime();

    /// Makes `clock` the source of time, or the system's again for null. Timers keep the time they have left.
    static void replace(PNClock* clock);
    static PNClock* replacement();

    virtual double uptime() const = 0;
    /// Called on the main thread in place of the run loop's sleep. It may return early.
    virtual void sleepUntil(double deadline) = 0;

protected:
    ~PNClock() = default;
};
