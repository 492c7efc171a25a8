#pragma once

#include "platform/runtime/PNCoder.h"
#include "telbrin/playback/TLTimeControlling.h"

class TLTimer;

/// Samples the value timings of a time source into plain seconds that views bind to. Main thread.
///
/// The current time moves in whole *steps*: `interval` seconds, or the duration divided by `resolution` if that is
/// finer. A timer samples twice a step, and none runs while nothing moves. Setting the current or the target time
/// seeks the source to somewhere within that step.
///
/// Every getter is a key, named without its "is".
class TLPlayerControllerTimeResolver : public PNObject, public PNCoding {
    PN_OBJECT(TLPlayerControllerTimeResolver, PNObject);

public:
    /// The source is archived with it, if that can be archived.
    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

    std::shared_ptr<TLTimeControlling> playerController() const { return _source; }
    void setPlayerController(std::shared_ptr<TLTimeControlling> source);

    /// The coarsest step, in seconds. With NaN only the resolution counts.
    double interval() const { return _interval; }
    void setInterval(double interval);
    /// Into how many steps the duration is divided; typically a width in points.
    double resolution() const { return _resolution; }
    void setResolution(double resolution);

    double currentTime() const { return _currentTime; }
    /// Seeks, and notifies nobody: the next sample does.
    void setCurrentTime(double time);
    /// The setters last until the next sample.
    double minTime() const { return _minTime; }
    void setMinTime(double time) { assign("minTime", _minTime, time); }
    double maxTime() const { return _maxTime; }
    void setMaxTime(double time) { assign("maxTime", _maxTime, time); }

    /// Where the source is seeking to, else the current time.
    double targetTime() const;
    void setTargetTime(double time);
    double targetTimeWithinEndTimes() const { return targetTime() - sourceMinTime(); }
    void setTargetTimeWithinEndTimes(double time);
    double remainingTargetTimeWithinEndTimes() const { return sourceMaxTime() - targetTime(); }
    double currentTimeWithinEndTimes() const { return _currentTime - sourceMinTime(); }
    void setCurrentTimeWithinEndTimes(double time);
    double remainingTime() const;
    double remainingTimeWithinEndTimes() const { return sourceMaxTime() - _currentTime; }
    double seekableTimeRangeDuration() const { return _maxTime - _minTime; }
    bool isThirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges() const;
    /// Within two seconds of the live edge.
    bool isCurrentTimeAtEndOfSeekableTimeRanges() const;

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    double sourceMinTime() const { return _source ? _source->minTime() : 0; }
    double sourceMaxTime() const { return _source ? _source->maxTime() : 0; }
    bool isSourceLive() const { return _source && _source->hasSeekableLiveStreamingContent(); }
    double fastestRate() const;
    double step() const;

    void rearm();
    void sample();
    void publish(double minTime, double maxTime, double currentTime);

    std::shared_ptr<TLTimeControlling> _source;
    double _interval = 1;
    double _resolution = 0;
    double _currentTime = 0;
    double _minTime = 0;
    double _maxTime = 0;
    std::shared_ptr<TLTimer> _timer;
    PNObservations _observations;
};
