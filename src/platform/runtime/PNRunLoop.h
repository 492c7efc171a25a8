#pragma once

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNObservation.h"
#include "platform/runtime/PNTimer.h"

/// The main thread's loop. Each *pass* serves the main queue, the performed blocks and the timers that are due, and
/// then calls the observers; between passes the thread sleeps until something happens.
///
/// It sleeps in Qt's event dispatcher once a Qt application exists, so window and bus events arrive meanwhile. A
/// host that runs Qt's loop itself need not call anything here: passes then happen inside that loop.
///
/// Main thread only, except where noted.
class PNRunLoop {
public:
    static PNRunLoop& main();

    PNRunLoopMode currentMode() const;

    /// Runs a block in a later pass in one of `modes`, in order. Any thread.
    void perform(std::function<void()> block, PNRunLoopMode modes = PNRunLoopMode::Default);

    /// Calls `handler` at the end of every pass, lower `order` first. This is where windows lay out and draw.
    PNObservation observeBeforeWaiting(int order, std::function<void()> handler,
                                       PNRunLoopMode modes = PNRunLoopMode::Common);

    /// Asks for another pass. Any thread.
    void wakeUp();

    /// Runs passes in `mode` until `isDone` holds, which it answers, or `PNClock::now` reaches `deadline`. Makes at
    /// least one pass, and may be nested.
    bool runUntil(const std::function<bool()>& isDone, PNRunLoopMode mode = PNRunLoopMode::Default,
                  double deadline = PNInfinity);

    /// How many passes have been made. It stands still in an idle process.
    std::uint64_t passCount() const;

private:
    PNRunLoop() = default;
};
