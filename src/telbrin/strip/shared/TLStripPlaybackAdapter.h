#pragma once

#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripAdapter.h"
#include "telbrin/strip/shared/TLStripGeneration.h"

/// Makes a whole strip model of a host's own playback object, which it holds weakly. What the host's object does not
/// know is worked out from what it does; once it has gone, every answer is false, zero or empty. Main thread.
class TLStripPlaybackAdapter : public TLStripAdapter,
                               public virtual TLTimeControlling,
                               public virtual TLStripPlaybackControlling,
                               public virtual TLStripTrackControlling {
    PN_OBJECT(TLStripPlaybackAdapter, TLStripAdapter);

public:
    void seekToTime(double time, double toleranceBefore, double toleranceAfter) override;
    bool isSeeking() const override { return ask(&TLStripHostModel::isSeeking); }
    double seekToTime() const override;
    double minTime() const override { return 0; }
    /// NaN for a live stream.
    double maxTime() const override;
    double contentDuration() const override { return ask(&TLStripHostModel::contentDuration); }
    double contentDurationWithinEndTimes() const override { return maxTime() - minTime(); }
    std::optional<TLValueTiming> timing() const override { return ask(&TLStripHostModel::timing); }
    std::optional<TLValueTiming> minTiming() const override;
    std::optional<TLValueTiming> maxTiming() const override;
    std::vector<KNTimeRange> seekableTimeRanges() const override { return ask(&TLStripHostModel::seekableTimeRanges); }
    /// Only where a single range covers everything.
    bool isCompletelySeekable() const override;
    bool hasSeekableLiveStreamingContent() const override { return false; }

    bool isPlaying() const override { return ask(&TLStripHostModel::isPlaying); }
    void setPlaying(bool playing) override { ask(&TLStripHostModel::setPlaying, playing); }
    bool canTogglePlayback() const override { return ask(&TLStripHostModel::canTogglePlayback); }
    void togglePlayback() override { ask(&TLStripHostModel::togglePlayback); }
    bool canScanForward() const override { return false; }
    void scanForward() override {}
    bool canScanBackward() const override { return false; }
    void scanBackward() override {}
    bool hasLiveStreamingContent() const override;
    /// Does nothing where that time cannot be sought.
    void skipBackwardThirtySeconds() override;
    void gotoEndOfSeekableRanges() override;
    void controlsViewWillAppear() override { ask(&TLStripHostModel::controlsViewWillAppear); }
    void controlsViewDidDisappear() override { ask(&TLStripHostModel::controlsViewDidDisappear); }

    bool hasEnabledAudio() const override { return ask(&TLStripHostModel::hasEnabledAudio); }
    bool hasEnabledVideo() const override { return ask(&TLStripHostModel::hasEnabledVideo); }

protected:
    void setHostModel(const TLStripGeneration& generation, const std::shared_ptr<TLStripHostModel>& model) {
        TLStripAdapter::setHostModel(generation.externalModelKey, model);
    }

    /// For a subclass that has declared its generation's keys: makes them, and this class's, follow the host's.
    template <class Adapter>
    static void relayKeys(PNKeys<Adapter>& keys, const TLStripGeneration& generation,
                          std::initializer_list<std::string_view> furtherKeys = {}) {
        relayKeys([&](std::string_view key) -> PNKey& { return keys.extend(key); }, generation, furtherKeys);
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
    static void relayKeys(const std::function<PNKey&(std::string_view)>& key, const TLStripGeneration& generation,
                          std::initializer_list<std::string_view> furtherKeys);
};
