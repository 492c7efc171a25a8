#pragma once

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

namespace pn_detail {

/// How the run loop sleeps and is woken: two file descriptors, one that any thread can signal and one for the next
/// deadline. Once there is a Qt application its dispatcher watches both, whether we sleep in it or the host does.
class LoopWaker {
public:
    /// `runPass` is called when one of the descriptors is ready inside a Qt loop that is not our own sleep.
    explicit LoopWaker(std::function<void()> runPass);

    /// Any thread.
    void signal();
    bool isSignalled() const { return _isSignalled; }

    /// Forgets the signal. Work that is posted after this signals again.
    void reset();
    /// In seconds of the system's uptime.
    void setDeadline(double deadline);
    void bringDeadlineForward(double deadline) { setDeadline(std::fmin(deadline, _deadline)); }

    /// Until the signal, the deadline or an event of Qt's, which is handled before this returns.
    void sleep();
    /// Handles the events that Qt has now.
    void pollQt();

private:
    void attachToQt();
    void processQtEvents(bool mayWait);

    const std::function<void()> _runPass;
    const int _signalDescriptor;
    const int _deadlineDescriptor;
    std::atomic<bool> _isSignalled = false;
    double _deadline;
    bool _isAttachedToQt = false;
    /// While we are in Qt's dispatcher: how many of Qt's own loops were running when we entered it.
    std::optional<int> _qtLoopLevelOfSleep;
};

} // namespace pn_detail
