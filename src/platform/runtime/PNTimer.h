#pragma once

#include "platform/runtime/PNOptionSet.h"

#include <functional>
#include <memory>

class PNQueue;

namespace pn_detail {
struct Alarm;
}

/// What the run loop is doing. Timers and performed blocks name the modes in which they may run.
enum class PNRunLoopMode : unsigned {
    Default = 1,
    /// A control or a menu follows the pointer in a nested loop.
    EventTracking = 2,
    /// A modal window runs in a nested loop.
    ModalPanel = 4,
    /// Every mode.
    Common = 7,
};
PN_OPTION_SET(PNRunLoopMode);

/// Keeps a timer going until it is invalidated, assigned to or destroyed, which may happen inside its own handler:
///
///     _hideTimer = PNTimer::after(3.0, ifAlive([this] { hideControls(); }));
///
/// So a timer that has been replaced in its field never fires. Runs of a repeating timer never overlap, and those
/// that were missed merge into one. A delay that is negative or NaN counts as 0; an infinite one never ends.
class [[nodiscard]] PNTimer {
public:
    using Handler = std::function<void()>;

    /// Timers of the run loop. Main thread.
    static PNTimer after(double delay, Handler handler, PNRunLoopMode modes = PNRunLoopMode::Default);
    static PNTimer every(double interval, Handler handler, PNRunLoopMode modes = PNRunLoopMode::Default);

    /// Timers that fire on a queue (on the main queue, in every mode). Any thread.
    static PNTimer after(double delay, const PNQueue& queue, Handler handler);
    static PNTimer every(double interval, const PNQueue& queue, Handler handler);

    PNTimer() = default;
    PNTimer(PNTimer&& other) noexcept = default;
    PNTimer& operator=(PNTimer&& other) noexcept;
    ~PNTimer();

    /// No run starts after this; one that has started on another thread completes.
    void invalidate();
    /// False once invalidated, and for a one-shot timer from the moment it fires.
    bool isValid() const;
    /// Lets the timer go on without this handle.
    void detach() { _alarm.reset(); }

private:
    explicit PNTimer(std::shared_ptr<pn_detail::Alarm> alarm) : _alarm(std::move(alarm)) {}

    std::shared_ptr<pn_detail::Alarm> _alarm;
};
