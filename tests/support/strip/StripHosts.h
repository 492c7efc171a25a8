/*
 * Plays the part of a player for the strip without any media: time, duration and selection are
 * plain values that a test sets and reads back. The bare host answers only what is required, and
 * the full one builds on it and reports its extra members through optionalMembers. Setters go
 * through assign with a key that declareKeys lists. What the strip asks for is kept in public
 * lists and a counter, for the test to inspect.
 */
#pragma once

#include "telbrin/playback/TLStripHostModel.h"

/// A host's playback object for both generations of the strip, with none of the optional members.
class BareStripHost : public PNObject,
                      public TLKeyrailPlaybackControlsControlling,
                      public TLKeybandPlaybackControlsControlling {
    PN_OBJECT(BareStripHost, PNObject);

public:
    // Takes effect at once: the time is noted in seeks and then becomes the current time, whatever
    // the other two arguments say. Two seeks to 30 leave two entries.
    void seekToTime(double time, double, double) override {
        seeks.push_back(time);
        setTime(time);
    }
    TLStripHostMember optionalMembers() const override { return TLStripHostMember::None; }
    // A seek is over before seekToTime returns, so there is never one under way.
    bool isSeeking() const override { return false; }
    double seekToTime() const override { return _time; }
    double contentDuration() const override { return _duration; }
    std::optional<TLValueTiming> timing() const override { return TLValueTiming(_time, 0, 0); }
    bool hasEnabledAudio() const override { return true; }
    bool hasEnabledVideo() const override { return true; }

    void setTime(double time) { assign("timing", _time, time); }
    void setContentDuration(double duration) { assign("contentDuration", _duration, duration); }

    std::vector<double> seeks;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("contentDuration", &Self::contentDuration);
        keys.add("timing", &Self::timing);
    }

    double _time = 0;
    double _duration = 100;
};

/// The same with the optional members. It notes the calls that change nothing.
class FullStripHost : public BareStripHost {
    PN_OBJECT(FullStripHost, BareStripHost);

public:
    using Titles = std::vector<std::string>;
    using Member = TLStripHostMember;

    // The flags stand for the overrides below, with one flag for both generations where each has
    // its own method, as with BeginScrubbing. An optional override added below wants its flag here
    // too.
    TLStripHostMember optionalMembers() const override {
        return Member::IsPlaying | Member::SetPlaying | Member::CanTogglePlayback | Member::TogglePlayback |
               Member::SeekableTimeRanges | Member::AssetURL | Member::ControlsViewWillAppear |
               Member::ControlsViewDidDisappear | Member::BeginScrubbing | Member::EndScrubbing |
               Member::GenerateThumbnails | Member::AudioMediaSelectionOptions |
               Member::CurrentAudioMediaSelectionOption | Member::SetCurrentAudioMediaSelectionOption |
               Member::LegibleMediaSelectionOptions | Member::CurrentLegibleMediaSelectionOption |
               Member::SetCurrentLegibleMediaSelectionOption;
    }
    bool isPlaying() const override { return _isPlaying; }
    void setPlaying(bool playing) override { assign("playing", _isPlaying, playing); }
    bool canTogglePlayback() const override { return true; }
    // Goes through setPlaying so that a toggle is a change of "playing" like a direct one.
    void togglePlayback() override { setPlaying(!_isPlaying); }
    std::vector<KNTimeRange> seekableTimeRanges() const override;
    /// Pairs of start and duration.
    void setSeekableTimeRanges(std::vector<std::pair<double, double>> ranges);
    PNURL assetURL() const override { return url; }

    void controlsViewWillAppear() override { calls.push_back("appear"); }
    void controlsViewDidDisappear() override { calls.push_back("disappear"); }
    // Both generations write the same words, so a test can check the same log whichever strip it
    // drives.
    void beginKeyrailScrubbing() override { calls.push_back("begin"); }
    void beginKeybandScrubbing() override { calls.push_back("begin"); }
    void endKeyrailScrubbing() override { calls.push_back("end"); }
    void endKeybandScrubbing() override { calls.push_back("end"); }
    // Only counts the request. The handler is dropped without being called, so no thumbnail ever
    // arrives.
    void generateKeyrailThumbnailsForTimes(std::vector<double>, double, DWSize, TLThumbnailHandler) override {
        ++previewRequestCount;
    }
    void generateKeybandThumbnailsForTimes(std::vector<double>, DWSize, TLKeybandThumbnailCompletion) override {
        ++previewRequestCount;
    }

    /// Options are known by their titles, and "Off" and "Auto" are of those types.
    void setOptions(Titles audio, Titles legible);
    const std::string& audio() const { return _audio; }
    // Audio and legible share the key "selection", so setting one counts as a change for the
    // current options of both.
    void setAudio(std::string title) { assign("selection", _audio, std::move(title)); }
    const std::string& legible() const { return _legible; }
    void setLegible(std::string title) { assign("selection", _legible, std::move(title)); }

    TLKeyrailMediaSelectionOptions audioKeyrailMediaSelectionOptions() const override;
    TLKeyrailMediaSelectionOptions legibleKeyrailMediaSelectionOptions() const override;
    TLKeyrailOption currentAudioKeyrailMediaSelectionOption() const override;
    TLKeyrailOption currentLegibleKeyrailMediaSelectionOption() const override;
    // Only the title is kept, and the getter builds a new option from it, so compare options by
    // title and not by pointer. Both the option and its title must be there, since they are
    // dereferenced.
    void setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption& o) override { setAudio(*o->title()); }
    void setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption& o) override { setLegible(*o->title()); }

    TLKeybandMediaSelectionOptions audioKeybandMediaSelectionOptions() const override;
    TLKeybandMediaSelectionOptions legibleKeybandMediaSelectionOptions() const override;
    TLKeybandOption currentAudioKeybandMediaSelectionOption() const override;
    TLKeybandOption currentLegibleKeybandMediaSelectionOption() const override;
    void setCurrentAudioKeybandMediaSelectionOption(const TLKeybandOption& o) override { setAudio(*o->title()); }
    void setCurrentLegibleKeybandMediaSelectionOption(const TLKeybandOption& o) override { setLegible(*o->title()); }

    PNURL url;
    std::vector<std::string> calls;
    int previewRequestCount = 0;

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool _isPlaying = false;
    // One range from 0 lasting 100, which matches the default duration. setContentDuration does
    // not touch it, so a test that changes the duration sets the ranges itself if they should
    // agree.
    std::vector<std::pair<double, double>> _ranges{{0, 100}};
    Titles _audioOptions;
    Titles _legibleOptions;
    std::string _audio;
    std::string _legible;
};
