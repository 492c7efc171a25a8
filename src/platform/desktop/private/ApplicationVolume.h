#pragma once

#include "platform/runtime/PNObservation.h"

#include <functional>

/// The volume of this process's own sound: the streams that it plays on the sound server, whoever set them.
///
/// It is watched on the server, so a change from the process's players, from a mixer or from `setVolume` is seen
/// alike, once the server has made it. Main thread.
class ApplicationVolume {
public:
    /// Starts watching. Never destroyed.
    static ApplicationVolume& shared();

    /// From 0 to 1: that of the loudest stream, or the last one known while none plays; 1 before any has played.
    double volume() const;
    /// Sets all the streams that play now, keeping the balance of each. It does nothing while none plays.
    void setVolume(double volume);

    /// Calls `listener` when `volume` has changed.
    PNObservation observe(std::function<void()> listener);

private:
    struct Implementation;

    ApplicationVolume();

    Implementation* _implementation;
};
