/*
 * Reports the player's time to a handler at steady steps of media time, and once more at each
 * change of rate or jump. An observation of the player's current item picks the timebase to
 * follow, and that timebase's notifications replace the timer. The handler runs on the queue given
 * by the caller, while the bookkeeping stays on the main thread.
 */
#include "platform/media/playback/private/PeriodicTimeObserver.h"

#include "platform/runtime/PNNotificationCenter.h"

namespace {

// Limits the timer to 60 reports a second: an interval of 0.1 at rate 10 would mean 0.01 s, and
// becomes 1/60 s.
constexpr double shortestPeriod = 1.0 / 60;

} // namespace

PeriodicTimeObserver::PeriodicTimeObserver(std::weak_ptr<TLPlayer> player, double interval, PNQueue queue,
                                           std::function<void(const KNTime&)> handler)
    : _player(std::move(player)), _interval(interval), _queue(std::move(queue)), _handler(std::move(handler)) {}

void PeriodicTimeObserver::didConstruct() {
    Base::didConstruct();
    if (const auto player = _player.lock())
        _itemObservation = observe(*player, "currentItem", PNObserve::Initial, [this] { followCurrentItem(); });
}

void PeriodicTimeObserver::followCurrentItem() {
    const auto player = _player.lock();
    const auto item = player ? player->currentItem() : nullptr;
    _timebase = item ? item->timebase() : nullptr;
    _timebaseObservations.clear();
    _timer.invalidate();
    if (!_timebase)
        return;

    for (const auto name : {kKNTimebaseNotification_EffectiveRateChanged, kKNTimebaseNotification_TimeJumped}) {
        _timebaseObservations += PNNotificationCenter::defaultCenter().observeOnMainThread(
            name, _timebase.get(), ifAlive([this](const PNNotification&) { timebaseDidChange(); }));
    }
    // A timebase that already moves may send no notification soon, so its timer is started here.
    if (_timebase->effectiveRate() != 0)
        timebaseDidChange();
}

void PeriodicTimeObserver::timebaseDidChange() {
    const auto report = ifAlive([this] { this->report(); });
    _queue.async(report);

    const double speed = _timebase ? std::abs(_timebase->effectiveRate()) : 0;
    // The interval counts media time: 1 s at rate 2 means a timer of 0.5 s. At speed 0 an empty
    // timer takes the place of the old one.
    _timer = speed > 0 ? PNTimer::every(std::fmax(_interval / speed, shortestPeriod), _queue, report) : PNTimer();
}

void PeriodicTimeObserver::report() const {
    if (const auto player = _player.lock())
        _handler(player->currentTime());
}
