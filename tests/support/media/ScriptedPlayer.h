#pragma once

#include "platform/media/assets/TLAsset.h"
#include "platform/media/playback/TLPlayer.h"

class ScriptedEngine;

/// What a scripted item pretends to play. The default is a minute of video with sound, ready from the start.
struct MediaScript {
    static MediaScript audioOnly() { return {.hasVideo = false}; }
    /// A stream whose window is 0 to 120 s at first.
    static MediaScript live() { return {.duration = PNInfinity}; }

    /// Infinite for a live stream.
    double duration = 60;
    bool hasVideo = true;
    bool hasAudio = true;
    int frameRate = 30;
    DWSize size{640, 360};
    /// False leaves the item loading until `ScriptedItem::becomeReady` or `fail`.
    bool isReady = true;
    double segmentDuration = 6;

    std::vector<TLMetadataItem> metadata{};
    std::vector<TLTimedMetadataGroup> chapters{};
    TLMediaSelectionOptions audioOptions{};
    TLMediaSelectionOptions legibleOptions{};
    bool hasProtectedContent = false;
    /// Takes the place of the asset that the fields above describe, for instance to have real thumbnails.
    std::shared_ptr<TLAsset> asset{};
};

TLTimedMetadataGroup scriptedChapter(std::string title, double start, double duration);
std::shared_ptr<TLMediaSelectionOption> scriptedOption(std::string_view mediaType, std::string name,
                                                       std::string language,
                                                       std::vector<std::string_view> characteristics = {});

/// A seek as the engine received it, in seconds.
struct ScriptedSeek {
    bool operator==(const ScriptedSeek&) const = default;

    double time = 0;
    double toleranceBefore = 0;
    double toleranceAfter = 0;
};
std::ostream& operator<<(std::ostream& stream, const ScriptedSeek& seek);

/// A real item over an engine that decodes nothing and keeps the time of `PNClock`, so that a `TestClock` plays it.
/// Seeks land exactly, on the main queue. Main thread.
class ScriptedItem : public TLPlayerItem {
    PN_OBJECT(ScriptedItem, TLPlayerItem);

public:
    explicit ScriptedItem(const MediaScript& script = {});

    void becomeReady();
    void fail(std::string description = "The media is damaged.");
    /// Changes anything that an engine reports.
    void changeState(const std::function<void(TLPlaybackState&)>& change);
    /// While stalled the buffer is empty, and time stands still.
    void setStalled(bool stalled);
    void setExternalPlaybackActive(bool active);
    void moveLiveWindow(double start, double end);
    /// Puts the playhead somewhere at once, without a seek.
    void setTime(double seconds);

    /// While seeks are held, each waits for `finishSeek`, and time stands still meanwhile.
    void setHoldsSeeks(bool holds);
    void finishSeek();
    /// Every seek, and every step, since the last call.
    std::vector<ScriptedSeek> takeSeeks();
    std::vector<std::int64_t> takeSteps();
    /// What the item and its player last asked of the engine.
    const TLPlaybackSettings& settings() const;

private:
    explicit ScriptedItem(std::shared_ptr<ScriptedEngine> engine);

    std::shared_ptr<ScriptedEngine> _scriptedEngine;
};

/// A real player that starts with a scripted item. Any other player takes those too.
class ScriptedPlayer : public TLPlayer {
    PN_OBJECT(ScriptedPlayer, TLPlayer);

public:
    explicit ScriptedPlayer(const MediaScript& script = {}) : TLPlayer(PNMake<ScriptedItem>(script)) {}

    ScriptedItem& item() const { return dynamic_cast<ScriptedItem&>(*currentItem()); }
};
