/*
 * Imitates playback without any media. A script becomes an asset and a playback state, and the
 * engine moves a timebase according to rate, stalls, seeks and end times. `ScriptedItem` hands a
 * test's commands to that engine, whose state changes go through `publish` to the client and then
 * to `updatePace`, which alone decides whether time runs. A seek is stored first and carried out
 * later on the main queue, or when the test releases it.
 */
#include "support/media/ScriptedPlayer.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNTimer.h"

#include <algorithm>
#include <ostream>

namespace {

KNTimeRange range(double start, double end) {
    return KNTimeRange::fromTimeToTime(KNTime::fromSeconds(start), KNTime::fromSeconds(end));
}

KNTime durationOf(const MediaScript& script) {
    return std::isfinite(script.duration) ? KNTime::fromSeconds(script.duration) : KNTime::indefinite();
}

// Rounds down to the frame on show: 0.99 s at 30 frames a second is 29.7, so frame 29.
std::int64_t frameAt(const KNTime& time, int frameRate) {
    return time.convertedToScale(frameRate, KNRounding::Down).value;
}

TLAssetTracks makeTracks(const MediaScript& script) {
    // Gives the frames up to two places either side of the time, without those before 0 or from
    // the duration on. At the end of a 60 s script of 30 frames a second, frame is 1800 and only
    // 1798 and 1799 remain. The captures are copies because the track keeps the function after
    // `script` may be gone.
    const auto readSamples = [frameRate = script.frameRate, duration = durationOf(script)](const KNTime& time) {
        const std::int64_t frame = frameAt(std::min(time, duration), frameRate);
        std::vector<TLSample> samples;
        for (auto n = std::max<std::int64_t>(frame - 2, 0); n <= frame + 2 && KNTime(n, frameRate) < duration; ++n)
            samples.push_back({.presentationTime = KNTime(n, frameRate), .isKeyFrame = true});
        return samples;
    };
    TLAssetTracks tracks;
    if (script.hasVideo) {
        TLAssetTrack::Properties video;
        video.mediaType = TLMediaTypeVideo;
        video.trackID = 1;
        video.naturalSize = script.size;
        video.nominalFrameRate = script.frameRate;
        if (std::isfinite(script.duration))
            video.sampleReader = readSamples;
        tracks.push_back(PNMake<TLAssetTrack>(video));
    }
    if (script.hasAudio) {
        TLAssetTrack::Properties audio;
        audio.mediaType = TLMediaTypeAudio;
        audio.trackID = 2;
        tracks.push_back(PNMake<TLAssetTrack>(audio));
    }
    return tracks;
}

// The contents are handed over ready made, so the URL need not lead to a file. An infinite
// duration makes the asset streaming and not composable.
std::shared_ptr<TLAsset> makeAsset(const MediaScript& script) {
    TLAsset::Contents contents;
    contents.duration = durationOf(script);
    contents.tracks = makeTracks(script);
    contents.metadata = script.metadata;
    contents.chapters = script.chapters;
    if (!script.audioOptions.empty())
        contents.audibleGroup = PNMake<TLMediaSelectionGroup>(script.audioOptions, script.audioOptions.front());
    if (!script.legibleOptions.empty())
        contents.legibleGroup = PNMake<TLMediaSelectionGroup>(script.legibleOptions);
    contents.isStreaming = !std::isfinite(script.duration);
    contents.isComposable = !contents.isStreaming;
    contents.hasProtectedContent = script.hasProtectedContent;
    contents.isCompatibleWithBeamcastVideo = true;
    return PNMake<TLURLAsset>(PNURL::fileURL("/nonexistent/Scripted.mov"), std::move(contents));
}

} // namespace

class ScriptedEngine final : public TLPlaybackEngine, public std::enable_shared_from_this<ScriptedEngine> {
public:
    explicit ScriptedEngine(const MediaScript& script)
        : _script(script), _asset(script.asset ? script.asset : makeAsset(script)) {}

    // The timebase is set before anything is published, since `updatePace` does nothing without
    // one. Settings that arrive earlier are kept and take effect here.
    void start(std::weak_ptr<Client> client, std::shared_ptr<KNTimebase> timebase) override {
        _client = std::move(client);
        _timebase = std::move(timebase);
        if (_script.isReady)
            becomeReady();
        else
            publish();
    }

    void apply(const TLPlaybackSettings& settings) override {
        // After the end, a new rate lets time run again; a change of the other settings alone does
        // not.
        if (settings.rate != _settings.rate)
            _hasEnded = false;
        _settings = settings;
        updatePace();
    }

    // Notes the seek for `takeSeeks` and makes it the latest, replacing one still waiting. The
    // work is posted to the main queue, so a seek never lands within this call. Of two quick
    // seeks, the first block finishes the later seek and the second block finds none left. The
    // weak reference lets the engine go away in between.
    void seek(std::shared_ptr<TLSeek> seek) override {
        {
            std::lock_guard lock(_mutex);
            _seeks.push_back({seek->time.seconds(), seek->toleranceBefore.seconds(), seek->toleranceAfter.seconds()});
        }
        _latestSeek = std::move(seek);
        PNQueue::main().async([weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock())
                self->_holdsSeeks ? self->updatePace() : self->finishSeek();
        });
    }

    void step(std::int64_t count) override {
        _steps.push_back(count);
        // Counts from the frame on show: at 1.01 s and 30 frames a second, one step forward goes
        // from frame 30 to 31/30 s. A negative count goes back, and `jump` keeps the result within
        // the media.
        jump(KNTime(frameAt(_timebase->time(), _script.frameRate) + count, _script.frameRate));
    }

private:
    friend class ScriptedItem;

    // Fills in the state from the script and publishes it before finishing a seek that came while
    // loading, so the client hears of readiness before the jump. The tracks are appended, so this
    // is meant to run once for an engine.
    void becomeReady() {
        const bool isLive = !std::isfinite(_script.duration);
        _state.status = TLPlayerItemStatus::ReadyToPlay;
        _state.duration = durationOf(_script);
        _state.presentationSize = _script.hasVideo ? _script.size : DWSize();
        for (const auto& track : _asset->tracks())
            _state.tracks.push_back(PNMake<TLPlayerItemTrack>(track, true));
        _state.hasVideo = _state.hasEnabledVideo = _script.hasVideo;
        _state.hasEnabledAudio = _script.hasAudio;
        _state.canPlayFastForward = _state.canPlayFastReverse = !isLive;
        _state.canStepForward = _state.canStepBackward = _script.hasVideo && !isLive;
        _state.seekableTimeRanges = _state.loadedTimeRanges = {range(0, isLive ? 120 : _script.duration)};
        _state.isPlaybackBufferEmpty = false;
        _state.isPlaybackLikelyToKeepUp = true;
        _state.seekableTimeRangesLastModifiedTime = isLive ? PNClock::now() : 0;
        _state.liveUpdateInterval = isLive ? _script.segmentDuration : 0;
        publish();
        if (!_holdsSeeks)
            finishSeek();
    }

    void publish() {
        if (const auto client = _client.lock())
            client->engineDidChangeState(_state);
        updatePace();
    }

    // Completes the latest seek, if the item is ready; until then the seek stays stored for
    // `becomeReady`. `exchange` takes it out, so it is completed once at most, and `jump` then
    // finds no seek that holds time back.
    void finishSeek() {
        if (_state.status != TLPlayerItemStatus::ReadyToPlay)
            return;
        if (const auto seek = _latestSeek.exchange(nullptr); seek && !seek->isComplete()) {
            // With a forward end time of 20 s, a seek to 30 s lands at 20 s. The jump comes before
            // `complete`, so whoever waits for the seek already sees the new time.
            jump(std::max(limit(-1), std::min(seek->time, limit(1))));
            seek->complete(true);
        } else {
            updatePace(); // a seek that was cancelled lets time run again
        }
    }

    // Moves the playhead within zero and the duration. The pace is worked out anew because the end
    // timer depends on the time left.
    void jump(const KNTime& time) {
        _timebase->setTime(std::max(KNTime::zero(), std::min(time, _state.duration)));
        _hasEnded = false;
        updatePace();
        if (const auto client = _client.lock())
            client->engineDidJump();
    }

    // Where playback in this direction stops: the end time from the settings if there is one, or
    // else the edge of the media. Rate 0 takes the reverse branch, which does no harm as
    // `updatePace` then starts no timer.
    KNTime limit(double direction) const {
        if (direction > 0)
            return _settings.forwardEndTime.isNumeric() ? _settings.forwardEndTime : _state.duration;
        return _settings.reverseEndTime.isNumeric() ? _settings.reverseEndTime : KNTime::zero();
    }

    // Derives rate and end timer afresh from the current state, so it can be called after any
    // change and as often as wanted.
    void updatePace() {
        if (!_timebase)
            return;
        // As in a real engine, time stands still while a seek is on its way, so a rate set meanwhile plays from where
        // the seek lands.
        const auto seek = _latestSeek.load();
        const bool isSeeking = seek && !seek->isComplete();
        const bool canMove =
            _state.status == TLPlayerItemStatus::ReadyToPlay && !_state.isStalled && !_hasEnded && !isSeeking;
        const double rate = canMove ? _settings.rate : 0;
        const KNTime end = limit(rate);
        _timebase->setRate(rate, end);
        // The old timer goes first, or it would report an end that a seek or a new rate has moved.
        _endTimer.invalidate();
        // At 50 s of 60 s with rate 2 the end is 10 / 2 = 5 s away; at 10 s with rate -1 it is -10
        // / -1 = 10 s away. A live stream has no numeric end, so without an end time no timer
        // runs.
        if (rate != 0 && end.isNumeric())
            _endTimer = PNTimer::after((end - _timebase->time()).seconds() / rate, PNQueue::main(),
                                       [this, end] { reach(end); });
    }

    // The flag must be set before `updatePace`, which then stops the timebase. Only after that is
    // the time put exactly on the end, and the client is told last, when all is settled.
    void reach(KNTime end) {
        _hasEnded = true;
        updatePace();
        _timebase->setTime(end);
        if (const auto client = _client.lock())
            client->engineDidPlayToEnd();
    }

    const MediaScript _script;
    const std::shared_ptr<TLAsset> _asset;
    std::weak_ptr<Client> _client;
    std::shared_ptr<KNTimebase> _timebase;
    TLPlaybackSettings _settings;
    TLPlaybackState _state;
    // Holds time at the end until a jump or a different rate clears it.
    bool _hasEnded = false;
    bool _holdsSeeks = false;
    PNTimer _endTimer;
    std::vector<std::int64_t> _steps;

    // The seek on its way, or null. `seek` replaces it and `finishSeek` takes it out.
    PNAtomic<std::shared_ptr<TLSeek>> _latestSeek;
    std::mutex _mutex; // guards the list below
    std::vector<ScriptedSeek> _seeks;
};

TLTimedMetadataGroup scriptedChapter(std::string title, double start, double duration) {
    TLMetadataItem item;
    item.commonKey = TLMetadataCommonKeyTitle;
    item.value = std::move(title);
    return {range(start, start + duration), {item}};
}

std::shared_ptr<TLMediaSelectionOption> scriptedOption(std::string_view mediaType, std::string name,
                                                       std::string language,
                                                       std::vector<std::string_view> characteristics) {
    TLMediaSelectionOption::Properties properties;
    properties.mediaType = mediaType;
    properties.displayName = std::move(name);
    properties.extendedLanguageTag = std::move(language);
    properties.characteristics = std::move(characteristics);
    return PNMake<TLMediaSelectionOption>(std::move(properties));
}

std::ostream& operator<<(std::ostream& stream, const ScriptedSeek& seek) {
    return stream << seek.time << " -" << seek.toleranceBefore << " +" << seek.toleranceAfter;
}

ScriptedItem::ScriptedItem(const MediaScript& script) : ScriptedItem(std::make_shared<ScriptedEngine>(script)) {}

// The base class needs the engine and its asset before `_scriptedEngine` exists, so the public
// constructor makes the engine and delegates to this one.
ScriptedItem::ScriptedItem(std::shared_ptr<ScriptedEngine> engine)
    : TLPlayerItem(engine->_asset, engine), _scriptedEngine(engine) {}

void ScriptedItem::becomeReady() {
    _scriptedEngine->becomeReady();
}

// Any status other than ready also stops time and keeps a waiting seek from being finished.
void ScriptedItem::fail(std::string description) {
    PNError::Details details;
    details.description = std::move(description);
    changeState([&](TLPlaybackState& state) {
        state.status = TLPlayerItemStatus::Failed;
        state.error = TLMakeMediaError(TLMediaErrorCode::DecodeFailed, details);
    });
}

// The change edits the engine's own state in place, and one `publish` follows, so fields changed
// together reach the client together.
void ScriptedItem::changeState(const std::function<void(TLPlaybackState&)>& change) {
    change(_scriptedEngine->_state);
    _scriptedEngine->publish();
}

void ScriptedItem::setStalled(bool stalled) {
    changeState([&](TLPlaybackState& state) {
        state.isStalled = state.isPlaybackBufferEmpty = stalled;
        state.isPlaybackLikelyToKeepUp = !stalled;
    });
}

void ScriptedItem::setExternalPlaybackActive(bool active) {
    changeState([&](TLPlaybackState& state) { state.isExternalPlaybackActive = active; });
}

void ScriptedItem::moveLiveWindow(double start, double end) {
    changeState([&](TLPlaybackState& state) {
        state.seekableTimeRanges = state.loadedTimeRanges = {range(start, end)};
        state.seekableTimeRangesLastModifiedTime = PNClock::now();
    });
}

// Leaves no entry for `takeSeeks` and does not settle a waiting seek, which goes on holding time
// still.
void ScriptedItem::setTime(double seconds) {
    _scriptedEngine->jump(KNTime::fromSeconds(seconds));
}

// Letting go finishes the waiting seek at once. `finishSeek` can also be called while holding, and
// later seeks are then still held.
void ScriptedItem::setHoldsSeeks(bool holds) {
    _scriptedEngine->_holdsSeeks = holds;
    if (!holds)
        finishSeek();
}

void ScriptedItem::finishSeek() {
    _scriptedEngine->finishSeek();
}

// Taking the list empties it, under the lock that `seek` holds to add to it.
std::vector<ScriptedSeek> ScriptedItem::takeSeeks() {
    std::lock_guard lock(_scriptedEngine->_mutex);
    return std::exchange(_scriptedEngine->_seeks, {});
}

std::vector<std::int64_t> ScriptedItem::takeSteps() {
    return std::exchange(_scriptedEngine->_steps, {});
}

const TLPlaybackSettings& ScriptedItem::settings() const {
    return _scriptedEngine->_settings;
}
