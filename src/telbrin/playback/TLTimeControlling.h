#pragma once

#include "platform/runtime/KNTime.h"
#include "telbrin/utilities/TLValueTiming.h"

#include <vector>

/// Something that has a playhead: the model of a time resolver or a scrubber. Times are seconds, and NaN is no
/// value. Main thread.
///
/// The object behind it is a `PNObject` that declares an observable key for each getter, named without its "is".
class TLTimeControlling {
public:
    virtual ~TLTimeControlling() = default;

    virtual void seekToTime(double time, double toleranceBefore, double toleranceAfter) = 0;
    virtual bool isSeeking() const = 0;
    /// The target of the seek that is under way.
    virtual double seekToTime() const = 0;

    /// The start and the end of the range that is played.
    virtual double minTime() const = 0;
    virtual double maxTime() const = 0;
    virtual double contentDuration() const = 0;
    virtual double contentDurationWithinEndTimes() const = 0;

    /// The current, the minimum and the maximum time as they move.
    virtual std::optional<TLValueTiming> timing() const = 0;
    virtual std::optional<TLValueTiming> minTiming() const = 0;
    virtual std::optional<TLValueTiming> maxTiming() const = 0;

    virtual std::vector<KNTimeRange> seekableTimeRanges() const = 0;
    virtual bool isCompletelySeekable() const = 0;
    virtual bool hasSeekableLiveStreamingContent() const = 0;
};
