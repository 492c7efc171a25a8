/*
 * Drives the playback of one item in a loop: take the commands, update the state until it settles,
 * report, then sleep until something notifies the inbox or the next moment of interest comes. The
 * reader supplies packets, the video pipeline pictures, and the timebase is the clock, corrected
 * by what is heard. Playing is reached through Waiting, which checks that data, pictures and sound
 * are ready. Changes of state go through enter, which keeps the clock and the sound in step with
 * them.
 */
#include "platform/media/playback/private/PlaybackSession.h"

#include "platform/media/assets/TLMediaError.h"

namespace {

/// The timebase is left alone while it is this close to the sound: the server's word on what is heard is not finer.
constexpr double syncTolerance = 0.001;
/// Keeps the loop from spinning while the timebase waits for the sound.
constexpr double shortestSleep = 0.001;

} // namespace

PlaybackSession::PlaybackSession(std::shared_ptr<TLAsset> asset, std::shared_ptr<PlaybackInbox> inbox,
                                 std::weak_ptr<TLPlaybackEngine::Client> client, std::shared_ptr<KNTimebase> timebase)
    : _asset(std::move(asset)), _inbox(std::move(inbox)), _timebase(std::move(timebase)), _reporter(std::move(client)),
      _reader(_asset,
              [this] {
                  // Runs on the reader's thread and uses the video pipeline, which is constructed
                  // after the reader. That is why the reader is started in run and not here.
                  _video.readerDidProgress();
                  _inbox->wakeup.notify();
              }),
      _video(_reader, [this] { _inbox->wakeup.notify(); }) {}

PlaybackSession::~PlaybackSession() {
    // The timebase is shared and may outlive the session, so it must not be left running.
    _timebase->setRate(0);
    _sound.reset();
    // Its thread calls the video pipeline, which is destroyed before it.
    _reader.stop();
}

void PlaybackSession::run() {
    _reader.start();
    for (auto commands = _inbox->take(); !commands.stops; commands = _inbox->take()) {
        _progress = _reader.progress();
        takeCommands(std::move(commands));

        State former;
        // A change of state is followed up at once, so that Waiting can lead to Playing in one
        // turn. Each pass resets the sleep time, which leaves only the wishes of the last one.
        do {
            former = _state;
            _sleepTime = INFINITY;
            update();
        } while (_state != former);

        showSubtitle();
        reportState();
        _inbox->wakeup.wait(_sleepTime);
    }
}

void PlaybackSession::takeCommands(PlaybackInbox::Commands commands) {
    _commandSerial = commands.serial;
    if (_state == State::Failed) {
        // No update follows in this state that could finish the seek, so it is answered here.
        if (commands.seek)
            commands.seek->complete(false);
        return;
    }

    if (commands.settings)
        applySettings(*commands.settings);
    // A change of rate does not break off a seek, a step or the opening. The new rate is in the
    // settings by then.
    const bool isMoving = _state == State::Seeking || _state == State::Stepping;
    if (commands.didChangeRate && _state != State::Opening && !isMoving)
        resume();
    if (commands.seek)
        beginSeek(std::move(commands.seek));

    // Steps add up with their signs: 3 and then -1 leave 2. While opening or seeking they are only
    // counted.
    _remainingSteps += commands.stepCount;
    if (_remainingSteps != 0 && _state != State::Opening && _state != State::Seeking)
        enter(State::Stepping);
}

void PlaybackSession::applySettings(const TLPlaybackSettings& settings) {
    const TLPlaybackSettings former = std::exchange(_settings, settings);
    _reader.setRate(settings.rate);
    _reader.setFollowsLiveWindow(settings.rate != 0 || settings.followsLiveStreamWhilePaused);
    if (_state == State::Opening)
        return;

    selectStreams();
    if (_sound) {
        _sound->stream().setVolume(settings.volume);
        _sound->stream().setDevice(settings.outputDevice);
    }
    // Playing was entered with the old limit, and Ended may no longer be true, so both go through
    // resume to have the new limit looked at.
    const bool hasNewEndTime =
        settings.forwardEndTime != former.forwardEndTime || settings.reverseEndTime != former.reverseEndTime;
    if (hasNewEndTime && (_state == State::Playing || _state == State::Ended))
        resume();
}

void PlaybackSession::update() {
    if (_state == State::Failed)
        return;
    // Taken afresh on each pass, since the pass before may have sent the reader elsewhere.
    _progress = _reader.progress();
    if (_state == State::Opening)
        return updateOpening();

    if (hasNothingToPlay())
        return fail(TLMakeMediaError(TLMediaErrorCode::DecodeFailed,
                                     {.failureReason = "It holds no pictures or sound that can be played."}));
    // Either may change the state, after which this turn is over.
    const State former = _state;
    if (_progress.streams.video && _video.isUndecodable())
        goOnWithoutVideo();
    followMediaEnd();
    if (_state != former)
        return;
    // What was read before a failure is played first.
    if (_progress.error && playhead() >= _progress.playableUntil)
        return fail(_progress.error);

    switch (_state) {
    case State::Seeking: return updateSeeking();
    case State::Stepping: return updateStepping();
    case State::Waiting: return updateWaiting();
    case State::Playing: return updatePlaying();
    // Paused and Ended are among the states handled here: both show a still picture at the
    // playhead.
    default: return updatePaused();
    }
}

void PlaybackSession::enter(State state) {
    _state = state;
    if (state != State::Playing) {
        _timebase->setRate(0);
        if (_sound)
            _sound->stop();
        return;
    }

    // Cleared only once playing starts, so that the wait after running dry still sees it.
    _hasRunDry = false;
    _pausedHeading = Heading::StillAfterPlaying;
    const bool isForward = _settings.rate > 0;
    // A live window has moved on by the time the playhead gets to its end.
    const KNTime end = info().isLive && !_progress.end ? KNTime::invalid() : upperLimit();
    _timebase->setRate(_settings.rate, isForward ? end : lowerLimit());
    if (_sound)
        _sound->start(_settings.rate, toMicroseconds(end, endOfTime));
}

// A rate other than 0 leads to Waiting first, even if everything is ready; the loop then goes on
// to Playing in the same turn.
void PlaybackSession::resume() {
    enter(_settings.rate == 0 ? State::Paused : State::Waiting);
}

void PlaybackSession::fail(std::shared_ptr<PNError> error) {
    enter(State::Failed);
    _report.status = TLPlayerItemStatus::Failed;
    _report.error = std::move(error);
    // The exchange makes sure that the seek is completed only once.
    if (const auto seek = std::exchange(_seek, nullptr))
        seek->complete(false);
}

void PlaybackSession::updatePaused() {
    aimAt(playhead(), _pausedHeading);
    showCurrentPicture();
}

void PlaybackSession::updateWaiting() {
    // The state is reported before the end, so the client learns of them in that order. A seek,
    // step or change of rate since the last commands were taken raises the serial and cancels the
    // report of the end.
    if (hasReachedEnd()) {
        enter(State::Ended);
        reportState();
        return _reporter.reportEnd([inbox = _inbox, serial = _commandSerial] { return inbox->serial() != serial; });
    }
    if (const auto time = beyondBreak())
        passBreak(*time);
    const bool isForward = _settings.rate > 0;
    // While it waited, a live stream may have left the playhead behind.
    if (info().isLive && isForward && _timebase->time() < lowerLimit() && !hasDataFor(leastData))
        return beginSeek(std::make_shared<TLSeek>(lowerLimit(), KNTime::zero(), KNTime::zero(), nullptr));

    // Aiming comes before the checks below, because it is what asks for the missing pictures and
    // packets.
    aimAt(playhead(), isForward ? Heading::Playing : Heading::Backward);
    showCurrentPicture();
    if (_progress.streams.video && !_video.isPrimed())
        return;

    if (isForward) {
        // Aiming may have moved the reader, and the older snapshot would then describe data that
        // is gone.
        _progress = _reader.progress();
        if (!hasDataToStart())
            return;
        if (const double time = _sound ? _sound->remainingConnectionTime() : 0; time > 0)
            return wakeIn(time);
    }
    enter(State::Playing);
}

void PlaybackSession::updatePlaying() {
    const bool isForward = _settings.rate > 0;
    // Waiting finds the same end in the next pass, and is the place that reports it.
    if (hasReachedEnd())
        return enter(State::Waiting);
    if (const auto time = beyondBreak()) {
        // Stops the clock before passBreak sets its time.
        enter(State::Waiting);
        return passBreak(*time);
    }
    if (isForward && !hasDataFor(leastData)) {
        _hasRunDry = true;
        return enter(State::Waiting);
    }

    if (const auto heard = _sound ? _sound->feed(playhead()) : std::nullopt) {
        // The tolerance is scaled to media time: at rate 2 the clock may be off by 0.002 s.
        if (std::abs(*heard - _timebase->time().seconds()) > syncTolerance * _settings.rate)
            _timebase->follow(*heard);
    }

    // Looks ahead by the presentation lead, so that a picture is handed over early enough to
    // appear on time.
    aimAt(playhead() + presentationLead(), isForward ? Heading::Playing : Heading::Backward);
    // Forward, late pictures are dropped for the sake of the sound. Backward, time waits for them.
    if (!showCurrentPicture() && !isForward)
        return enter(State::Waiting);
    sleepUntilNextPicture();
}

Microseconds PlaybackSession::presentationLead() const {
    // The delay is real time and the lead media time: 0.02 s at rate 1.5 gives 30000 microseconds.
    return _settings.rate > 0 ? std::llround(_settings.presentationDelay * _settings.rate * 1e6) : 0;
}

bool PlaybackSession::hasReachedEnd() const {
    // Media that cannot seek cannot be played backward, so it counts as being at its end right
    // away.
    if (_settings.rate < 0)
        return _timebase->time() <= lowerLimit() || !info().isSeekable;
    // The upper limit of a live stream keeps moving, and is an end only once the reader has found
    // the real one.
    return (!info().isLive || _progress.end) && _timebase->time() >= upperLimit();
}

// The time returned lies outside the break for the same direction, so a break is not passed twice.
// With one from 10 s to 15 s, playing forward at 10 goes to 15, and playing backward at 14 goes to
// 10.
std::optional<Microseconds> PlaybackSession::beyondBreak() const {
    const Microseconds time = playhead();
    for (const auto& [from, to] : _progress.breaks) {
        if (_settings.rate > 0 && time >= from && time < to)
            return to;
        if (_settings.rate < 0 && time > from && time < to)
            return from;
    }
    return std::nullopt;
}

/// Nothing is there to be played, so the playhead moves on at once, as a seek would.
void PlaybackSession::passBreak(Microseconds time) {
    _timebase->setTime(fromMicroseconds(time));
    _reporter.reportJump();
}

bool PlaybackSession::hasDataFor(double seconds) const {
    // Rate 0.5 needs as much as rate 1, and rate 4 no more than rate 2. Local media never needs
    // more than dataToStart at that speed.
    const double speed = std::clamp<double>(std::abs(_settings.rate), 1, 2);
    const double wanted = (_reader.isRemote() ? seconds : std::min(seconds, dataToStart)) * speed;
    // An exhausted reader counts as enough, since waiting would bring nothing more.
    return _progress.isExhausted || _progress.playableUntil >= playhead() + std::llround(wanted * 1e6);
}

bool PlaybackSession::hasDataToStart() const {
    // After running dry another amount is asked for, unless the settings want playing at once.
    return hasDataFor(_hasRunDry && !_settings.playsImmediately ? dataToKeepUp : dataToStart);
}

void PlaybackSession::aimAt(Microseconds time, Heading heading, Microseconds earliest, Microseconds latest) {
    // With video the pipeline is given the aim. Otherwise the reader is sent there directly, and
    // only if it does not hold the time, because loading may empty its buffer.
    if (_progress.streams.video)
        _video.aim({time, heading, earliest, latest});
    else if (!_reader.holds(time))
        _reader.load(time);
    // Advancing lets go of packets behind the time. Playing backward still needs those, and so may
    // an aim that accepts a range of times.
    if (heading != Heading::Backward && earliest >= time && latest <= time)
        _reader.advance(time);
}

// Answers whether the picture is the final one for the aim. Media without video answers true, so
// that nothing waits for pictures.
bool PlaybackSession::showCurrentPicture() {
    if (!_progress.streams.video)
        return true;
    const auto [picture, isFinal] = _video.currentPicture();
    // Playing forward, a picture that was handed over ahead of its time stays until the playhead passes it, though the
    // aim falls back behind it: on a wait for data or pictures, a smaller lead, or a timebase set back by the sound.
    const auto& shown = _reporter.reportedPicture();
    const bool wouldGoBack = _settings.rate > 0 && (_state == State::Playing || _state == State::Waiting) && picture &&
                             shown && picture->time() < shown->time();
    // While playing, the best picture so far is better than none; in other states only the final
    // one is shown.
    if ((isFinal || _state == State::Playing) && !wouldGoBack)
        _reporter.reportPicture(picture);
    return isFinal;
}

void PlaybackSession::sleepUntilNextPicture() {
    const double rate = _settings.rate;
    // Time and rate share their sign, so the result is positive for what lies ahead: 1 s back at
    // rate -2 is (-1) / (-2) = 0.5 s.
    const auto secondsUntil = [&](Microseconds time) { return static_cast<double>(time - playhead()) / 1e6 / rate; };
    const auto wakeAt = [&](Microseconds time) { wakeIn(std::fmax(secondsUntil(time), shortestSleep)); };

    wakeIn(SoundRenderer::feedInterval);
    // The moving limit of a live stream is no moment to wake for, as in enter.
    if (rate < 0 || !info().isLive || _progress.end)
        wakeAt(toMicroseconds(rate > 0 ? upperLimit() : lowerLimit(), endOfTime));
    for (const auto& [from, to] : _progress.breaks) {
        // Wakes at the edge that is met first: the start of a break when playing forward, its end
        // when playing backward.
        if (rate > 0 ? from > playhead() : to < playhead())
            wakeAt(rate > 0 ? from : to);
    }
    // Forward, the wake time is earlier by the same lead that updatePlaying aims with. Backward, a
    // picture stays current until one slack before its start, so two slacks before it is surely
    // past the change.
    if (!_progress.streams.video)
        return;
    // Backward, the picture changes when the present one's start is passed.
    if (const auto picture = (rate > 0 ? _video.neighbour(1) : _video.currentPicture()).picture)
        wakeAt(rate > 0 ? picture->time() - presentationLead() : picture->time() - 2 * frameTimeSlack);
}
