/*
 * Keeps a media time without a ticking thread, by storing an anchor, which is a media time paired
 * with a clock reading, and working out the current time from it and the rate. Changes replace the
 * anchor under the mutex and post their notification after releasing it, because the mutex isn't
 * recursive and an observer may read the time at once.
 */
#include "platform/media/playback/KNTimebase.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNNotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace {

/// Seconds by which those who extrapolate the time may be off.
constexpr double visibleDrift = 0.04;

} // namespace

KNTime KNTimebase::time() const {
    std::lock_guard lock(_mutex);
    return timeAt(PNClock::now());
}

double KNTimebase::effectiveRate() const {
    std::lock_guard lock(_mutex);
    return _rate;
}

void KNTimebase::setTime(const KNTime& time) {
    {
        std::lock_guard lock(_mutex);
        anchor(time, PNClock::now());
    }
    PNNotificationCenter::defaultCenter().post(kKNTimebaseNotification_TimeJumped, this);
}

void KNTimebase::setRate(double rate, const KNTime& limit) {
    {
        std::lock_guard lock(_mutex);
        const double now = PNClock::now();
        const KNTime time = timeAt(now);
        // The time was read just above, while the old rate and limit still held, and `anchor`
        // below needs the new rate for the announced origin. Swapping these steps would make the
        // time jump.
        const bool isNewRate = std::exchange(_rate, rate) != rate;
        _limit = limit;
        anchor(time, now);
        if (!isNewRate)
            return;
    }
    PNNotificationCenter::defaultCenter().post(kKNTimebaseNotification_EffectiveRateChanged, this);
}

void KNTimebase::follow(double seconds) {
    {
        std::lock_guard lock(_mutex);
        if (_rate <= 0)
            return;
        const double now = PNClock::now();
        _anchor = timeAt(now);
        // If the clock is behind, this lies in the future and `timeAt` stands at the anchor until
        // then. At rate 1, a timebase at 10.5 told 10.3 waits 0.2 seconds.
        _anchorUptime = now + (_anchor.seconds() - seconds) / _rate;

        const double origin = timeAt(now).seconds() - now * _rate;
        // Scaled by the rate, so at rate 2 the origin may shift by 0.08 media seconds, which is
        // still 0.04 seconds of real time.
        if (std::abs(origin - _announcedOrigin) < visibleDrift * _rate)
            return;
        _announcedOrigin = origin;
    }
    PNNotificationCenter::defaultCenter().post(kKNTimebaseNotification_TimeJumped, this);
}

void KNTimebase::anchor(const KNTime& time, double uptime) {
    _anchor = time;
    _anchorUptime = uptime;
    _announcedOrigin = time.seconds() - uptime * _rate;
}

KNTime KNTimebase::timeAt(double uptime) const {
    if (_rate == 0 || uptime <= _anchorUptime)
        return _anchor;
    const KNTime time = KNTime::fromSeconds(_anchor.seconds() + (uptime - _anchorUptime) * _rate);
    if (!_limit.isNumeric())
        return time;
    // A time that starts beyond its limit stays where it is.
    return _rate > 0 ? std::max(_anchor, std::min(time, _limit)) : std::min(_anchor, std::max(time, _limit));
}
