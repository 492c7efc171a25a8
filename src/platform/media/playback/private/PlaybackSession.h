#pragma once

#include "platform/media/playback/private/PlaybackInbox.h"
#include "platform/media/playback/private/PlaybackReporter.h"
#include "platform/media/playback/private/SoundRenderer.h"
#include "platform/media/playback/private/SubtitleTrack.h"
#include "platform/media/playback/private/VideoPipeline.h"

/// The state machine of one item's playback. It moves the timebase, and shows the picture, sound and subtitle that
/// belong to its time. It lives and dies on one thread, which never waits for a file, the network or a picture.
///
///                          rate ≠ 0            primed            at the end
///     Opening ──▶ Paused ◀─────────▶ Waiting ◀───────▶ Playing ───────────▶ Ended
///                   ▲      rate = 0     ▲     ran dry,                        │
///                   └─────────┬─────────┤     new rate                        │ new rate,
///                      Seeking, Stepping└─────────────────────────────────────┘ new end time
///
/// A seek or a step may come in any state, and any state may end in Failed. Time runs only in Playing.
class PlaybackSession {
public:
    PlaybackSession(std::shared_ptr<TLAsset> asset, std::shared_ptr<PlaybackInbox> inbox,
                    std::weak_ptr<TLPlaybackEngine::Client> client, std::shared_ptr<KNTimebase> timebase);
    ~PlaybackSession();

    /// Returns when the inbox says stop.
    void run();

private:
    enum class State { Opening, Paused, Seeking, Stepping, Waiting, Playing, Ended, Failed };
    using Heading = VideoPipeline::Heading;

    /// Seconds of data ahead of the playhead: playing stops with less than the first and starts with the second, but
    /// after a stall only with the third.
    static constexpr double leastData = 0.1;
    static constexpr double dataToStart = 0.5;
    static constexpr double dataToKeepUp = 2;

    // PlaybackSession.cpp: the loop, and playing

    void takeCommands(PlaybackInbox::Commands commands);
    void applySettings(const TLPlaybackSettings& settings);
    /// Does the work of the present state once. Returns early with another state.
    void update();
    void enter(State state);
    /// Enters Paused or Waiting, as the rate says.
    void resume();
    void fail(std::shared_ptr<PNError> error);
    void updatePaused();
    void updateWaiting();
    void updatePlaying();
    bool hasReachedEnd() const;
    /// Where playing goes on when the playhead stands in a break of the media's times, heading as the rate does.
    std::optional<Microseconds> beyondBreak() const;
    void passBreak(Microseconds time);
    /// Whether that many seconds of playing can be had without the reader.
    bool hasDataFor(double seconds) const;
    bool hasDataToStart() const;
    void aimAt(Microseconds time, Heading heading, Microseconds earliest = endOfTime, Microseconds latest = -endOfTime);
    /// Playing forward, how far ahead of the playhead the picture is chosen, so that it reaches the screen in time.
    Microseconds presentationLead() const;
    /// Answers whether the picture is known for certain.
    bool showCurrentPicture();
    void sleepUntilNextPicture();
    void wakeIn(double seconds) { _sleepTime = std::fmin(_sleepTime, seconds); }

    // PlaybackSessionSeeking.cpp

    void beginSeek(std::shared_ptr<TLSeek> seek);
    void updateSeeking();
    void updateStepping();
    /// The playhead stays between these: the end times, within the media or its live window.
    KNTime lowerLimit() const;
    KNTime upperLimit() const;
    KNTime clampToLimits(const KNTime& time) const;

    // PlaybackSessionMedia.cpp: streams, and what is reported of them

    void updateOpening();
    void selectStreams();
    void makeSoundRenderer();
    void describeSeeking();
    void describeTracks();
    void showSubtitle();
    bool hasNothingToPlay() const;
    /// The video gives no pictures, so the item plays as sound alone.
    void goOnWithoutVideo();
    void followMediaEnd();
    void reportState();
    void describeBuffer();

    Microseconds playhead() const { return toMicroseconds(_timebase->time()); }
    const MediaInfo& info() const { return *_progress.info; }

    const std::shared_ptr<TLAsset> _asset;
    const std::shared_ptr<PlaybackInbox> _inbox;
    const std::shared_ptr<KNTimebase> _timebase;
    PlaybackReporter _reporter;
    PacketReader _reader;
    VideoPipeline _video;
    std::optional<SoundRenderer> _sound;
    std::optional<SubtitleTrack> _subtitles;

    State _state = State::Opening;
    TLPlaybackSettings _settings;
    std::uint64_t _commandSerial = 0;
    /// As it was when this turn of the loop began.
    PacketReader::Progress _progress;
    TLPlaybackState _report;
    double _sleepTime = 0;

    /// In Opening, the seek that came early; in Seeking, the one under way.
    std::shared_ptr<TLSeek> _seek;
    std::int64_t _remainingSteps = 0;
    /// Where the last seek or step went, or that playing stopped, which says what to keep at hand while paused.
    Heading _pausedHeading = Heading::Still;
    /// Playing ran out of data, and waits for a reserve before it goes on.
    bool _hasRunDry = false;
    /// The media is not live, but says nothing of its duration: the one reported is as far as it has been read, until
    /// its end is.
    bool _isDurationProvisional = false;
};
