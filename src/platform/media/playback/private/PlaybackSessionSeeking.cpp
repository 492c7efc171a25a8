#include "platform/media/playback/private/PlaybackSession.h"

namespace {

/// A time this close to a limit is that limit, rounded to another timescale on its way here.
constexpr double roundingError = 2e-5;
/// A seek that goes back no further than this is likely to be followed by another like it.
constexpr Microseconds shortSeekBack = 300'000;

} // namespace

void PlaybackSession::beginSeek(std::shared_ptr<TLSeek> seek) {
    if (_state == State::Opening) {
        _seek = std::move(seek);
        return;
    }
    const KNTime target = clampToLimits(seek->time);
    if (!info().isSeekable || !target.isNumeric())
        return seek->complete(false);

    enter(State::Seeking);
    _seek = std::move(seek);
    _remainingSteps = 0;
    _hasRunDry = false;

    const Microseconds time = toMicroseconds(target);
    const Microseconds distanceBack = playhead() - time;
    _pausedHeading =
        distanceBack > 0 && distanceBack <= shortSeekBack && _settings.rate <= 0 ? Heading::Backward : Heading::Still;
    const Microseconds before = std::max<Microseconds>(toMicroseconds(_seek->toleranceBefore), 0);
    const Microseconds after = toMicroseconds(_seek->toleranceAfter);
    // A backward scan allows only for stopping short. Any other seek is served by the key frame before its target.
    const bool mayStopShort = before == 0 && after < distanceBack && _pausedHeading == Heading::Still;
    _timebase->setTime(target);
    aimAt(time, _pausedHeading, std::max(time - before, toMicroseconds(lowerLimit())),
          mayStopShort ? std::min(time + after, toMicroseconds(upperLimit())) : -endOfTime);
}

void PlaybackSession::updateSeeking() {
    if (!showCurrentPicture())
        return;
    if (_progress.streams.video && _video.playhead() != playhead())
        _timebase->setTime(fromMicroseconds(_video.playhead()));

    // What the seek has changed reaches the main thread before whatever its completion sends there.
    showSubtitle();
    _reporter.reportJump();
    std::exchange(_seek, nullptr)->complete(true);
    _remainingSteps != 0 ? enter(State::Stepping) : resume();
}

void PlaybackSession::updateStepping() {
    KNTime time = _timebase->time();
    while (_remainingSteps != 0 && _progress.streams.video) {
        const int direction = _remainingSteps > 0 ? 1 : -1;
        _pausedHeading = direction > 0 ? Heading::SteppingForward : Heading::Backward;
        aimAt(toMicroseconds(time), _pausedHeading);
        const auto [picture, isFinal] = _video.neighbour(direction);
        if (!isFinal)
            break;

        // Beyond the first and the last picture there is only the limit to go to.
        const KNTime beyond = direction > 0 ? KNTime::positiveInfinity() : KNTime::negativeInfinity();
        const KNTime wanted = picture ? fromMicroseconds(picture->time()) : beyond;
        const KNTime next = clampToLimits(wanted);
        _remainingSteps = next == wanted ? _remainingSteps - direction : 0;
        if (next.isNumeric())
            time = direction > 0 ? std::max(time, next) : std::min(time, next);
    }

    if (time != _timebase->time())
        _timebase->setTime(time);
    aimAt(playhead(), _pausedHeading);
    if (showCurrentPicture() && (_remainingSteps == 0 || !_progress.streams.video)) {
        _remainingSteps = 0;
        _reporter.reportJump();
        resume();
    }
}

KNTime PlaybackSession::lowerLimit() const {
    const KNTime start = fromMicroseconds(_progress.seekableWindow.start);
    return _settings.reverseEndTime.isNumeric() ? std::max(start, _settings.reverseEndTime) : start;
}

KNTime PlaybackSession::upperLimit() const {
    const bool isKnown = _report.duration.isNumeric() && !_isDurationProvisional;
    KNTime end = isKnown ? _report.duration : KNTime::positiveInfinity();
    if (!isKnown && (_progress.end || info().isLive))
        end = fromMicroseconds(_progress.end.value_or(_progress.seekableWindow.end));
    return _settings.forwardEndTime.isNumeric() ? std::min(end, _settings.forwardEndTime) : end;
}

KNTime PlaybackSession::clampToLimits(const KNTime& time) const {
    if (time.seconds() >= upperLimit().seconds() - roundingError)
        return upperLimit();
    return time.seconds() <= lowerLimit().seconds() + roundingError ? lowerLimit() : time;
}
