#pragma once

#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripAdapter.h"
#include "telbrin/strip/shared/TLStripGeneration.h"

/// Makes a whole strip model of a host's own playback object, which it holds weakly. What the host's object does not
/// know is worked out from what it does. Once it has gone, what it knew answers false, zero or empty, and what it did
/// not know is still worked out. Main thread.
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
    /// Without the host's word, the whole duration from zero.
    std::vector<KNTimeRange> seekableTimeRanges() const override;
    /// Only where a single range covers everything.
    bool isCompletelySeekable() const override;
    bool hasSeekableLiveStreamingContent() const override { return false; }

    bool isPlaying() const override { return answer(Member::IsPlaying, false, &TLStripHostModel::isPlaying); }
    void setPlaying(bool playing) override { tell(Member::SetPlaying, &TLStripHostModel::setPlaying, playing); }
    bool canTogglePlayback() const override {
        return answer(Member::CanTogglePlayback, false, &TLStripHostModel::canTogglePlayback);
    }
    void togglePlayback() override { tell(Member::TogglePlayback, &TLStripHostModel::togglePlayback); }
    bool canScanForward() const override { return false; }
    void scanForward() override {}
    bool canScanBackward() const override { return false; }
    void scanBackward() override {}
    bool hasLiveStreamingContent() const override;
    /// Does nothing where that time cannot be sought.
    void skipBackwardThirtySeconds() override;
    void gotoEndOfSeekableRanges() override;
    void controlsViewWillAppear() override;
    void controlsViewDidDisappear() override;

    bool hasEnabledAudio() const override { return ask(&TLStripHostModel::hasEnabledAudio); }
    bool hasEnabledVideo() const override { return ask(&TLStripHostModel::hasEnabledVideo); }

protected:
    using Member = TLStripHostMember;

    /// Learns which optional members the new object has, before anyone hears of it.
    void setHostModel(const TLStripGeneration& generation, const std::shared_ptr<TLStripHostModel>& model) {
        if (model == hostModel<TLStripHostModel>())
            return;
        _members = model ? model->optionalMembers() : Member::None;
        TLStripAdapter::setHostModel(generation.externalModelKey, model);
    }

    bool hostHas(Member member) const { return PNHasAny(_members, member); }

    /// Asks an optional member of the host's object: `fallback` when the object lacks it.
    template <class Result, class Method, class Host, class... Arguments>
    Result answer(Member member, Result fallback, Method Host::*method, Arguments&&... arguments) const {
        return hostHas(member) ? ask(method, std::forward<Arguments>(arguments)...) : fallback;
    }

    /// Calls an optional member of the host's object, if it has one.
    template <class Method, class Host, class... Arguments>
    void tell(Member member, Method Host::*method, Arguments&&... arguments) const {
        if (hostHas(member))
            ask(method, std::forward<Arguments>(arguments)...);
    }

    /// For a subclass that has declared its generation's keys: makes them, and this class's, follow the host's.
    template <class Adapter>
    static void relayKeys(PNKeys<Adapter>& keys, const TLStripGeneration& generation,
                          std::initializer_list<std::string_view> furtherKeys = {}) {
        relayKeys([&](std::string_view key) -> PNKey& { return keys.extend(key); }, generation, furtherKeys);
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
    /// Asked of the object as it is now, as the object may come to have them.
    void tellIfAnswered(Member member, void (TLStripHostModel::*method)());
    static void relayKeys(const std::function<PNKey&(std::string_view)>& key, const TLStripGeneration& generation,
                          std::initializer_list<std::string_view> furtherKeys);

    /// Those of the last object that was handed over, kept after that object has gone.
    Member _members = Member::None;
};
