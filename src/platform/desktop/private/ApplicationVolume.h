#pragma once

#include "platform/runtime/PNObservation.h"

#include <functional>

/// The volume of this process's own sound: the streams that it plays on the sound server, whoever set them.
///
/// It is watched on the server, so a change from the process's players, from a mixer or from `setVolume` is seen
/// alike, once the server has made it. Main thread, but for `factor` and `observeFactor`.
class ApplicationVolume {
public:
    /// Starts watching. Never destroyed.
    static ApplicationVolume& shared();

    /// From 0 to 1: that of the loudest stream, or the last one known while none plays; 1 before any has played.
    double volume() const;
    /// Makes every stream of the process, those that play now and those to come, play at `volume` times its own.
    void setVolume(double volume);

    /// What `setVolume` last asked for, from 0 to 1, and 1 before: each stream sends the server its own volume times
    /// this. Under the Pulse lock.
    static double factor();
    /// Calls `listener` on libpulse's thread when `setVolume` has set `factor`. Once the observation has ended, it is
    /// not running and will not run.
    static PNObservation observeFactor(std::function<void()> listener);

    /// Calls `listener` when `volume` has changed.
    PNObservation observe(std::function<void()> listener);

private:
    struct Implementation;

    ApplicationVolume();

    Implementation* _implementation;
};
