#pragma once

#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNObject.h"

#include <mutex>

/// Both are posted on the thread that made the change, with the timebase as their object.
inline constexpr std::string_view kKNTimebaseNotification_EffectiveRateChanged =
    "kKNTimebaseNotification_EffectiveRateChanged";
inline constexpr std::string_view kKNTimebaseNotification_TimeJumped = "kKNTimebaseNotification_TimeJumped";

/// A media time that runs with `PNClock` at some rate. It starts standing at zero.
///
/// Any thread may read it. Only the engine that plays the item moves it.
class KNTimebase : public PNObject {
    PN_OBJECT(KNTimebase, PNObject);

public:
    /// While it stands, exactly the time that was set.
    KNTime time() const;
    /// 0 also while a playing item seeks or waits for data.
    double effectiveRate() const;

    void setTime(const KNTime& time);
    /// The time never runs past `limit`, if that is a number, however late the engine is in stopping it.
    void setRate(double rate, const KNTime& limit = {});
    /// While running forward, falls in with a clock that now reads `seconds`: by skipping ahead, or by standing still
    /// until that clock has caught up. Observers hear of it only when such corrections add up to a visible one.
    void follow(double seconds);

private:
    KNTime timeAt(double uptime) const;
    void anchor(const KNTime& time, double uptime);

    mutable std::mutex _mutex; // guards everything below
    KNTime _anchor = KNTime::zero();
    double _anchorUptime = 0;
    double _rate = 0;
    KNTime _limit;
    /// The time at uptime zero, for someone who extrapolates from the last notification.
    double _announcedOrigin = 0;
};
