#pragma once

#include "platform/media/playback/TLPlayerItem.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"

class TLOutputContext;

enum class TLPlayerTimeControlStatus { Paused = 0, WaitingToPlayAtSpecifiedRate = 1, Playing = 2 };

/// `Advance` is for a queue player; any other pauses. With `None` the player keeps its rate at the end.
enum class TLPlayerActionAtItemEnd { Advance = 0, Pause = 1, None = 2 };

/// Plays one item at a time. `TLPlayerLayer`s show its pictures.
///
/// Its keys change on the main thread, inside their setters, which are called there. The current item, the rate,
/// the time and seeks are for any thread; any other call from elsewhere goes to the assertion handler, and does
/// nothing.
class TLPlayer : public PNObject {
    PN_OBJECT(TLPlayer, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    explicit TLPlayer(std::shared_ptr<TLPlayerItem> item = nullptr);
    explicit TLPlayer(const PNURL& url);
    ~TLPlayer() override;

    /// Where the observers of its keys are called.
    virtual PNQueue observationQueue() const { return PNQueue::main(); }

    std::shared_ptr<TLPlayerItem> currentItem() const { return _currentItem.load(); }
    /// The rate stays. An item that another player holds raises `PNInvalidArgumentException`.
    virtual void replaceCurrentItem(std::shared_ptr<TLPlayerItem> item);

    /// Negative plays backward, without sound. It drops to 0 when the item ends or fails.
    float rate() const { return _rate; }
    void setRate(float rate);
    void play() {
        if (PNAssertMainThread())
            setRate(1);
    }
    void pause() {
        if (PNAssertMainThread())
            setRate(0);
    }
    /// As `setRate`, without waiting for a reserve of data.
    void playImmediatelyAtRate(float rate);
    TLPlayerTimeControlStatus timeControlStatus() const { return _timeControlStatus; }

    TLPlayerActionAtItemEnd actionAtItemEnd() const { return _actionAtItemEnd; }
    void setActionAtItemEnd(TLPlayerActionAtItemEnd action);

    /// Invalid without an item.
    KNTime currentTime() const;
    /// Seeks the current item; fails without one.
    void seekToTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter,
                    TLSeekCompletion completion = {});
    /// Calls `handler` on `queue` after each `interval` of media time, and when time starts, stops or jumps.
    PNObservation addPeriodicTimeObserver(const KNTime& interval, const PNQueue& queue,
                                          std::function<void(const KNTime&)> handler);

    /// Kept as it was set, and heard between 0 and 1.
    float volume() const { return _volume; }
    void setVolume(float volume);
    bool isMuted() const { return _isMuted; }
    void setMuted(bool muted);

    /// The sound follows this context's device. Null, as at first, means the default one.
    const std::shared_ptr<TLOutputContext>& outputContext() const { return _outputContext; }
    void setOutputContext(std::shared_ptr<TLOutputContext> context);
    bool allowsExternalPlayback() const { return _allowsExternalPlayback; }
    void setAllowsExternalPlayback(bool allows);
    bool isExternalPlaybackActive() const;

    /// Whether items choose sound and subtitles by the user's preferences (the default), or take the asset's own.
    bool appliesMediaSelectionCriteriaAutomatically() const { return _appliesMediaSelectionCriteria; }
    void setAppliesMediaSelectionCriteriaAutomatically(bool applies);

protected:
    void didConstruct() override;

    virtual bool advancesAtItemEnd() const { return false; }
    /// Pauses, if that is the action, before it posts the item's notification, so that an observer can play again.
    virtual void itemDidPlayToEnd();
    virtual void itemDidFail() { pause(); }

private:
    friend class TLPlayerItem;

    static void declareKeys(PNKeys<Self>& keys);

    void changeRate(float rate, bool playsImmediately);
    void applySettings();
    /// The player's part of what the engine is told.
    TLPlaybackSettings playbackSettings() const;
    void updateTimeControlStatus();

    PNAtomic<std::shared_ptr<TLPlayerItem>> _currentItem;
    std::atomic<float> _rate = 0;
    bool _playsImmediately = false;
    std::atomic<TLPlayerTimeControlStatus> _timeControlStatus = TLPlayerTimeControlStatus::Paused;
    TLPlayerActionAtItemEnd _actionAtItemEnd = TLPlayerActionAtItemEnd::Pause;
    float _volume = 1;
    bool _isMuted = false;
    std::shared_ptr<TLOutputContext> _outputContext;
    bool _allowsExternalPlayback = true;
    bool _appliesMediaSelectionCriteria = true;
    PNObservations _observations;
};
