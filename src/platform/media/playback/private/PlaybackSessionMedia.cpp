#include "platform/media/playback/private/PlaybackSession.h"

#include "platform/media/assets/TLAsset.h"
#include "platform/runtime/PNClock.h"

namespace {

/// A stated duration that is off by more than this is replaced by the real one.
constexpr Microseconds durationTolerance = oneSecond / 2;
/// The loaded range of remote media is reported in steps, not packet by packet.
constexpr Microseconds loadedRangeStep = oneSecond / 4;

std::shared_ptr<const StreamInfo> streamForOption(const MediaInfo& info, const TLMediaSelectionOption* option) {
    for (const auto& stream : info.streams) {
        if (option && option->isPlayable() && stream->trackID() == option->trackID())
            return stream;
    }
    return nullptr;
}

KNTimeRange makeRange(Microseconds start, Microseconds end) {
    return {fromMicroseconds(start), fromMicroseconds(end - start)};
}

} // namespace

void PlaybackSession::updateOpening() {
    if (!_progress.info) {
        if (_progress.error)
            fail(_progress.error);
        return;
    }

    // Only live media goes without a duration, so one that its header leaves out is what has been read.
    _isDurationProvisional = !info().duration && !info().isLive;
    if (_isDurationProvisional && _progress.playableUntil <= _progress.start && !_progress.isExhausted)
        return;

    const bool hasVideo = _progress.streams.video != nullptr;
    _report.status = TLPlayerItemStatus::ReadyToPlay;
    _report.duration = info().duration          ? fromMicroseconds(*info().duration)
                       : _isDurationProvisional ? fromMicroseconds(_progress.playableUntil)
                                                : KNTime::indefinite();
    _report.presentationSize = hasVideo ? _progress.streams.video->displaySize() : DWSize();
    describeSeeking();
    describeTracks();

    if (info().isLive)
        _timebase->setTime(fromMicroseconds(_progress.start));
    // Playing is likely to follow, so its first pictures are under way even before the sound server is looked for.
    _pausedHeading = Heading::Playing;
    aimAt(playhead(), _pausedHeading);
    makeSoundRenderer();
    resume();
    if (auto seek = std::exchange(_seek, nullptr); seek && !seek->isComplete())
        beginSeek(std::move(seek));
}

void PlaybackSession::describeSeeking() {
    _report.canPlayFastForward = _report.canPlayFastReverse = info().isSeekable && !info().isLive;
    _report.canStepForward = _report.canStepBackward = _progress.streams.video && info().isSeekable;
}

void PlaybackSession::selectStreams() {
    PacketReader::Streams streams = _progress.streams;
    if (auto sound = streamForOption(info(), _settings.audibleOption.get()))
        streams.sound = std::move(sound);
    streams.subtitles = streamForOption(info(), _settings.legibleOption.get());
    if (streams == _progress.streams)
        return;

    const PacketReader::Streams former = _progress.streams;
    if (streams.subtitles != former.subtitles)
        _subtitles = streams.subtitles ? std::optional(SubtitleTrack()) : std::nullopt;

    // Turning subtitles off needs nothing read again, and so does not interrupt the sound.
    if (streams.sound == former.sound && !streams.subtitles) {
        _reader.dropSubtitles();
    } else {
        if (_state == State::Playing)
            enter(State::Waiting);
        _video.selectStreams(streams, playhead());
    }
    _progress = _reader.progress();
    if (streams.sound != former.sound)
        makeSoundRenderer();
    describeTracks();
}

void PlaybackSession::makeSoundRenderer() {
    if (!_progress.streams.sound)
        return;
    _sound.emplace(_reader, *_progress.streams.sound, [inbox = _inbox] { inbox->wakeup.notify(); });
    _sound->stream().setVolume(_settings.volume);
    _sound->stream().setDevice(_settings.outputDevice);
}

void PlaybackSession::describeTracks() {
    const auto& [video, sound, subtitles] = _progress.streams;
    _report.hasEnabledVideo = video != nullptr;
    _report.hasEnabledAudio = sound != nullptr;
    _report.tracks.clear();
    for (const auto& track : _asset->tracks()) {
        bool isEnabled = false;
        for (const auto& stream : {video, sound, subtitles})
            isEnabled = isEnabled || (stream && stream->trackID() == track->trackID());
        _report.tracks.push_back(PNMake<TLPlayerItemTrack>(track, isEnabled));
        _report.hasVideo = _report.hasVideo || track->mediaType() == TLMediaTypeVideo;
    }
}

void PlaybackSession::showSubtitle() {
    if (_subtitles) {
        while (const auto packet = _reader.take(AVMEDIA_TYPE_SUBTITLE))
            _subtitles->add(*packet);
    }
    _reporter.reportSubtitle(_subtitles ? _subtitles->textAt(playhead()) : "");
}

/// The media has ended without a packet from its start; or there is no sound, and the decoder has been through all
/// of the video without finding a picture, or found it undecodable.
bool PlaybackSession::hasNothingToPlay() const {
    if (_progress.error || _progress.start > 0 || _reporter.hasReportedPicture())
        return false;
    if (_progress.isEmpty)
        return true;
    if (_progress.streams.sound || !_progress.streams.video)
        return false;
    const auto [picture, isFinal] = _video.currentPicture();
    return (isFinal && !picture) || _video.isUndecodable();
}

void PlaybackSession::goOnWithoutVideo() {
    PacketReader::Streams streams = _progress.streams;
    streams.video = nullptr;
    if (_state == State::Playing)
        enter(State::Waiting);
    _video.selectStreams(streams, playhead());
    _progress = _reader.progress();
    _report.presentationSize = {};
    _report.canStepForward = _report.canStepBackward = false;
    describeTracks();
}

/// A truncated file ends before its header says, the duration of some files is only estimated, and some give none
/// until they have been read or looked through.
void PlaybackSession::followMediaEnd() {
    // A look through the whole of the media may find its length, and how to seek in it, after it has begun to play.
    describeSeeking();
    if (_isDurationProvisional && info().duration) {
        _isDurationProvisional = false;
        _report.duration = fromMicroseconds(*info().duration);
        if (_state == State::Playing)
            enter(State::Waiting);
    }
    if (!_progress.end) {
        if (_isDurationProvisional)
            _report.duration = std::max(_report.duration, fromMicroseconds(_progress.playableUntil));
        return;
    }
    const bool isKnown = _report.duration.isNumeric() && !_isDurationProvisional;
    if (isKnown && std::abs(*_progress.end - toMicroseconds(_report.duration)) <= durationTolerance)
        return;

    _isDurationProvisional = false;
    _report.duration = fromMicroseconds(std::max<Microseconds>(*_progress.end, 0));
    if (_state == State::Playing)
        enter(State::Waiting);
    if (_timebase->time() > _report.duration && _state != State::Seeking)
        _timebase->setTime(_report.duration);
}

void PlaybackSession::reportState() {
    if (_state != State::Opening && _state != State::Failed) {
        const bool isLive = !_report.duration.isNumeric();
        const Microseconds start = _progress.seekableWindow.start;
        const Microseconds end = isLive ? _progress.seekableWindow.end : toMicroseconds(_report.duration);

        std::vector<KNTimeRange> seekable;
        if (info().isSeekable && end > start)
            seekable.push_back(makeRange(start, end));
        if (std::exchange(_report.seekableTimeRanges, seekable) != seekable && isLive)
            _report.seekableTimeRangesLastModifiedTime = PNClock::now();
        _report.liveUpdateInterval = isLive ? fromMicroseconds(info().segmentDuration).seconds() : 0;
        describeBuffer();
    }
    _reporter.reportState(_report);
}

void PlaybackSession::describeBuffer() {
    if (!_reader.isRemote()) {
        // A file is all there.
        _report.loadedTimeRanges = _report.seekableTimeRanges;
        _report.isPlaybackBufferEmpty = false;
        _report.isPlaybackLikelyToKeepUp = true;
        return;
    }

    const Microseconds until = _progress.end ? toMicroseconds(_report.duration, *_progress.end)
                                             : _progress.playableUntil / loadedRangeStep * loadedRangeStep;
    _report.loadedTimeRanges.clear();
    if (const Microseconds start = std::max<Microseconds>(_progress.start, 0); until > start)
        _report.loadedTimeRanges.push_back(makeRange(start, until));
    _report.isPlaybackBufferEmpty = _state != State::Playing && !hasDataFor(leastData);
    _report.isPlaybackLikelyToKeepUp = hasDataFor(dataToKeepUp);
    _report.isStalled = _state != State::Playing && _state != State::Ended && !hasDataToStart();
}
