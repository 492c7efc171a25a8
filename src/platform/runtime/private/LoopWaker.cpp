#include "platform/runtime/private/LoopWaker.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNScope.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <array>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>

namespace pn_detail {

LoopWaker::LoopWaker(std::function<void()> runPass)
    : _runPass(std::move(runPass)), _signalDescriptor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      _deadlineDescriptor(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), _deadline(PNInfinity) {
    // Qt calls the routine, which cannot capture, as soon as there is an application. The process has one waker.
    static std::atomic<LoopWaker*> waker;
    waker = this;
    qAddPreRoutine([] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { waker.load()->attachToQt(); }, Qt::QueuedConnection);
    });
}

void LoopWaker::signal() {
    if (!_isSignalled.exchange(true))
        eventfd_write(_signalDescriptor, 1);
}

void LoopWaker::reset() {
    eventfd_t count = 0;
    eventfd_read(_signalDescriptor, &count);
    _isSignalled = false;
}

// Setting the timer also clears an expiry, so the descriptor is never read.
void LoopWaker::setDeadline(double deadline) {
    if (std::exchange(_deadline, deadline) == deadline)
        return;
    itimerspec setting{};
    if (deadline != PNInfinity) {
        // A microsecond late, so that the clock has passed the deadline in spite of rounding. Zero would disarm.
        const double seconds = std::fmax(deadline, 0) + 1e-6;
        setting.it_value = {PNSaturate<std::int32_t>(seconds), PNSaturate<long>(std::fmod(seconds, 1) * 1e9)};
    }
    timerfd_settime(_deadlineDescriptor, TFD_TIMER_ABSTIME, &setting, nullptr);
}

void LoopWaker::sleep() {
    if (QCoreApplication::instance())
        return processQtEvents(true);
    std::array descriptors{pollfd{_signalDescriptor, POLLIN}, pollfd{_deadlineDescriptor, POLLIN}};
    poll(descriptors.data(), descriptors.size(), -1);
}

void LoopWaker::pollQt() {
    if (QCoreApplication::instance())
        processQtEvents(false);
}

void LoopWaker::attachToQt() {
    if (std::exchange(_isAttachedToQt, true))
        return;
    QCoreApplication* application = QCoreApplication::instance();
    QObject::connect(application, &QObject::destroyed, [this] { _isAttachedToQt = false; });
    for (const int descriptor : {_signalDescriptor, _deadlineDescriptor}) {
        const auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, application);
        QObject::connect(notifier, &QSocketNotifier::activated, [this] {
            if (_qtLoopLevelOfSleep != QThread::currentThread()->loopLevel())
                _runPass();
        });
    }
}

void LoopWaker::processQtEvents(bool mayWait) {
    attachToQt();
    const int loopLevel = QThread::currentThread()->loopLevel();
    const bool isOutermost = loopLevel == 0 && !_qtLoopLevelOfSleep;
    const PNScopedValue sleeping(_qtLoopLevelOfSleep, loopLevel);
    QCoreApplication::processEvents(mayWait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);

    // Qt leaves these to its own loop, which is not running.
    if (isOutermost)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace pn_detail
