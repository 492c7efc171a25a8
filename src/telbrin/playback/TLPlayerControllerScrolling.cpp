/*
 * Turns scroll wheel events into small steps or jumps of 15 seconds, and swipes into chapter
 * changes. scrollWheel() first follows the gesture, whose start suspends playback and whose end
 * resumes it. It then gathers the deltas in _scroll until stepByScroll() or jumpByScroll() uses
 * them up and seeks. The gesture is followed before the checks on rate and jump, since a return
 * there would otherwise leave playback suspended.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/assets/TLAssetTrack.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNUserDefaults.h"
#include "telbrin/playback/TLSeekPipeline.h"

// Scrolling steps through frames while the player is held still. During normal playback a quick flick jumps instead,
// so steps begin only once the gesture has lasted too long to be one.
namespace {
constexpr double jumpInterval = 15;
/// A gesture that follows the last one's momentum this closely goes on with it.
constexpr double gestureGap = 0.5;
constexpr double fallbackFrameRate = 30;
constexpr PNEventPhase finalPhases = PNEventPhase::Ended | PNEventPhase::Cancelled;

// A stored 0 counts as not set, so none of these settings can be 0.
double setting(std::string_view key, double standard) {
    const double value = PNUserDefaults::standardUserDefaults().doubleForKey(key);
    return value != 0 ? value : standard;
}
} // namespace

bool TLPlayerController::shouldHandleScrollWheel(const PNEvent& event) {
    using enum PNEventModifierFlags;
    return !event.hasModifier(Control | Option | Command);
}

void TLPlayerController::scrollWheel(const PNEvent& event) {
    if (!shouldHandleScrollWheel(event))
        return Base::scrollWheel(event);

    const double now = PNClock::now();
    followScrollGesture(event, now);
    // Once the rate differs from the one at the start, the gesture's events no longer move the
    // time.
    if (event.phase != PNEventPhase::None && rate() != _scroll.rateAtBegin)
        return;
    // A jump swallows the rest of its gesture. A mouse wheel has no gestures, so it is never part of that one.
    if (_scroll.hasJumped && (event.phase != PNEventPhase::None || event.momentumPhase != PNEventPhase::None))
        return;
    followScrollMomentum(event, now);

    const double sign = event.isDirectionInvertedFromDevice ? 1 : -1;
    _scroll.deltaX += sign * event.scrollingDeltaX;
    _scroll.deltaY -= sign * event.scrollingDeltaY;

    // At rate 1 the first 0.2 seconds just gather deltas. If scrolling goes on after that, the
    // first step covers all of them. If the gesture ends sooner with a distance of at least 30, it
    // jumps.
    const bool mayBeFlick = std::abs(rate()) == 1 && now - _scroll.beginTime <= setting("TLDelayBeforeScrub", 0.2);
    if (!mayBeFlick)
        stepByScroll();
    else if (PNHasAny(event.phase, finalPhases) && std::abs(_scroll.distance()) >= setting("TLDeltaToJump", 30))
        jumpByScroll();
}

void TLPlayerController::followScrollGesture(const PNEvent& event, double now) {
    if (PNHasAny(event.phase, finalPhases))
        setPlaybackSuspended(false);
    if (event.phase != PNEventPhase::Began)
        return;
    setPlaybackSuspended(true);
    _scroll.rateAtBegin = rate();
    _scroll.hasJumped = false;
    // A gesture that carries on from the last one keeps the old begin time and deltas, so it does
    // not get a fresh 0.2 seconds in which to be a flick.
    if (now - _scroll.momentumEndTime > gestureGap) {
        _scroll.deltaX = _scroll.deltaY = 0;
        _scroll.beginTime = now;
    }
}

void TLPlayerController::followScrollMomentum(const PNEvent& event, double now) {
    if (PNHasAny(event.momentumPhase, finalPhases)) {
        setPlaybackSuspended(false);
        _scroll.momentumEndTime = now;
    } else if (event.momentumPhase == PNEventPhase::Began) {
        setPlaybackSuspended(true);
    }
}

void TLPlayerController::setPlaybackSuspended(bool suspended) {
    _scroll.suspendsPlayback = suspended;
    if (_transport.isEmulating)
        return _seeking.pipeline->setEmulating(!suspended);
    // Rate and emulation are read when the pipeline runs this, as either may have changed since
    // the call.
    _seeking.pipeline->pass(ifAlive([this, suspended](bool) {
        setPlayerRateUnnoticed(suspended || _transport.isEmulating ? 0 : _transport.rate);
    }));
}

void TLPlayerController::jumpByScroll() {
    // Set before the target is checked, so the gesture is used up even where the current time is
    // unknown.
    _scroll.hasJumped = true;
    const double target = currentTime() + (_scroll.distance() < 0 ? -jumpInterval : jumpInterval);
    _scroll.deltaX = _scroll.deltaY = 0;
    if (std::isnan(target))
        return;
    seekToTime(target);
    postEventChange(TLPlaybackStateChange::Time, TLPlaybackEventType::ScrollWheel);
}

void TLPlayerController::stepByScroll() {
    const double distance = _scroll.distance();
    // Cleared even if no step can follow, or scrolling on against an end would store up distance
    // for later.
    _scroll.deltaX = _scroll.deltaY = 0;
    if (!(distance < 0 && canSeekFrameBackward()) && !(distance > 0 && canSeekFrameForward()))
        return;

    const auto track = enabledVideoTrack();
    const double frameRate = track && track->nominalFrameRate() > 0 ? track->nominalFrameRate() : fallbackFrameRate;
    // Starting from the target of the last seek, where there is one, lets quick events add up
    // before the player has caught up.
    const double base = std::isnan(seekToTime()) ? currentTime() : seekToTime();
    // A distance of 10 at 30 frames per second moves the time by 0.6 * 10 / 30 = 0.2 seconds.
    const double target = base + setting("TLScrubMultiplier", 0.6) * distance / frameRate;
    if (std::isnan(target))
        return;
    seekToTime(target);
    postEventChange(TLPlaybackStateChange::Time, TLPlaybackEventType::ScrollWheel);
}

void TLPlayerController::swipeWithEvent(const PNEvent& event) {
    if (event.deltaX < 0)
        seekChapterForward();
    else if (event.deltaX > 0)
        seekChapterBackward();
}
