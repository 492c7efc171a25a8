#pragma once

#include "telbrin/controls/container/TLControlsViewController.h"
#include "telbrin/controls/playback/TLPlayerControlsHost.h"
#include "telbrin/controls/playback/TLScanButtons.h"
#include "telbrin/controls/widgets/TLScrubberValueTransformer.h"
#include "telbrin/controls/widgets/TLSlowMotionSlider.h"

class PNButton;
class PNTextField;
class TLChapterMenuController;
class TLKeyrailPlaybackControlsProvider;
class TLOutputDeviceMenuController;
class TLPlayerControllerTimeResolver;
class TLVolumeButton;

/// The base of the control sets that drive a playback controller: inline, floating, minimal, audio and trimming.
///
/// The host view makes a set, and attaches itself for as long as it is in a window. A concrete set's `loadView` takes
/// its controls from the factories in TLPlaybackControls.h, which bind them to key paths of the set: "playerView.",
/// "playerController.", "intervalTimeResolver." and "resolutionTimeResolver.". While the set is detached those read
/// as null. The controls' actions are here. Main thread.
class TLPlayerControlsViewController : public TLControlsViewController,
                                       public TLScrubberValueTransformerDelegate,
                                       public TLSlowMotionSliderDelegate {
    PN_OBJECT(TLPlayerControlsViewController, TLControlsViewController);

public:
    struct TimeLabels {
        std::shared_ptr<PNTextField> elapsed;
        std::shared_ptr<PNTextField> remaining;
        std::shared_ptr<PNTextField> duration;
    };

    /// Held weakly; null while detached.
    std::shared_ptr<TLPlayerControlsHost> playerView() const { return _playerView.lock(); }
    virtual void setPlayerView(const std::shared_ptr<TLPlayerControlsHost>& view);
    /// The host view's; null while detached.
    std::shared_ptr<TLPlayerController> playerController() const;

    /// Moves in whole seconds, for labels.
    const std::shared_ptr<TLPlayerControllerTimeResolver>& intervalTimeResolver();
    /// Moves in steps of a point of the view's width, for the scrubber.
    const std::shared_ptr<TLPlayerControllerTimeResolver>& resolutionTimeResolver();

    // The factories hand over the controls that the set goes on working with.
    const std::shared_ptr<PNButton>& playPauseButton() const { return _playPauseButton; }
    /// It also becomes the initial first responder.
    void setPlayPauseButton(std::shared_ptr<PNButton> button);
    void setTimeLabels(TimeLabels labels) { _timeLabels = std::move(labels); }
    void setVolumeButton(std::shared_ptr<TLVolumeButton> button) { _volumeButton = std::move(button); }
    TLScanButtons& scanButtons() { return _scanButtons; }
    /// Made on first use, hidden until the host has a slow-motion range.
    const std::shared_ptr<TLSlowMotionSlider>& slowMotionSlider();
    bool showsSlowMotionSlider() const { return _slowMotionSlider && !_slowMotionSlider->isHidden(); }

    virtual void setPlayingState(bool isPlaying);
    void showControlsForAuxiliaryControl() override;
    void hideControlsForAuxiliaryControl() override;

    /// The playback bar of the control strip.
    std::shared_ptr<PNKeyrail> makeKeyrail() override;
    /// Null until that bar has been asked for.
    const std::shared_ptr<TLKeyrailPlaybackControlsProvider>& keyrailPlaybackControlsProvider() const {
        return _keyrailProvider;
    }

    // Actions

    void playPauseButtonPressed();
    void scanBackward(PNObject* sender) { scan(sender, TLScanButtons::Direction::Backward); }
    void scanForward(PNObject* sender) { scan(sender, TLScanButtons::Direction::Forward); }
    void chapterButtonPressed(PNObject* sender);
    void mediaSelectionButtonPressed(PNObject* sender);
    void updateAudibleMediaSelection(PNObject* sender);
    void updateLegibleMediaSelection(PNObject* sender);
    void shareButtonPressed(PNObject* sender);
    void actionButtonPressed(PNObject* sender);

    // The output device

    /// For the controller's output context, or the last one it had. Null until the view is loaded and there is one.
    const std::shared_ptr<TLOutputDeviceMenuController>& outputDeviceMenuController() const {
        return _outputDeviceMenuController;
    }
    bool externalPlaybackButtonHidden() const;
    void externalPlaybackButtonPressed(PNObject* sender);

    // Slow motion

    bool scrubberValueTransformerRequiresTransformation(TLScrubberValueTransformer& transformer) override;
    double transformedTimeInterval(TLScrubberValueTransformer& transformer, double seconds) override;
    double reverseTransformedTimeInterval(TLScrubberValueTransformer& transformer, double seconds) override;
    void slowMotionSliderMouseDownEventTrackingBegan(TLSlowMotionSlider& slider) override;
    void slowMotionSliderTracksMouseDownEventWithCurrentValue(TLSlowMotionSlider& slider, double value) override;
    void slowMotionSliderMouseDownEventTrackingEnded(TLSlowMotionSlider& slider) override;

protected:
    void viewDidLoad() override;
    /// What the device menu hangs from, on the screen.
    virtual DWRect outputDeviceMenuRect(const PNButton& button) const;

private:
    static void declareKeys(PNKeys<Self>& keys);
    static void declareOutputDeviceKeys(PNKeys<Self>& keys);
    static void declareMenuActions(PNKeys<Self>& keys);

    std::shared_ptr<TLPlayerControllerTimeResolver> makeTimeResolver();
    void scan(PNObject* sender, TLScanButtons::Direction direction);
    void closeMenusAndPopUps();
    void followOutputContext();

    KNTimeRange slowMotionTimeRange() const;
    void observeSlowMotionRange();
    void updateSlowMotionSlider();
    KNTimeRange rangeOfSlowMotionSlider() const;

    std::weak_ptr<TLPlayerControlsHost> _playerView;
    std::shared_ptr<TLPlayerControllerTimeResolver> _intervalTimeResolver;
    std::shared_ptr<TLPlayerControllerTimeResolver> _resolutionTimeResolver;

    std::shared_ptr<PNButton> _playPauseButton;
    std::shared_ptr<TLVolumeButton> _volumeButton;
    TimeLabels _timeLabels;
    TLScanButtons _scanButtons;
    std::shared_ptr<TLSlowMotionSlider> _slowMotionSlider;
    bool _isWritingSlowMotionRange = false;

    std::shared_ptr<TLChapterMenuController> _chapterMenuController;
    std::shared_ptr<PNMenu> _mediaSelectionMenu;
    std::shared_ptr<TLOutputDeviceMenuController> _outputDeviceMenuController;
    std::shared_ptr<TLKeyrailPlaybackControlsProvider> _keyrailProvider;
    PNObservations _observations;
};
