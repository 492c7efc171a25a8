/*
 * Hands the calls on the run loop to `MainLoop::shared()`, so mode, blocks, observers and pass
 * count live there and `PNRunLoop` has no state of its own.
 */
#include "platform/runtime/PNRunLoop.h"

#include "platform/runtime/private/MainLoop.h"

using pn_detail::MainLoop;

PNRunLoop& PNRunLoop::main() {
    // Built by the first caller. C++ lets just one thread initialise a local static, so other
    // threads may come through here to `perform` or `wakeUp`.
    static PNRunLoop loop;
    return loop;
}

PNRunLoopMode PNRunLoop::currentMode() const {
    return MainLoop::shared().mode();
}

void PNRunLoop::perform(std::function<void()> block, PNRunLoopMode modes) {
    MainLoop::shared().perform(std::move(block), modes);
}

PNObservation PNRunLoop::observeBeforeWaiting(int order, std::function<void()> handler, PNRunLoopMode modes) {
    return MainLoop::shared().addObserver(order, std::move(handler), modes);
}

void PNRunLoop::wakeUp() {
    MainLoop::shared().wakeUp();
}

bool PNRunLoop::runUntil(const std::function<bool()>& isDone, PNRunLoopMode mode, double deadline) {
    return MainLoop::shared().runUntil(isDone, mode, deadline);
}

std::uint64_t PNRunLoop::passCount() const {
    return MainLoop::shared().passCount();
}
