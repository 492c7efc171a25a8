#pragma once

#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripHostView.h"
#include "telbrin/strip/shared/TLStripViewController.h"

class PNButton;
class PNStackView;
class PNTextField;
class TLPlayerControllerTimeResolver;
class TLStripScrubberController;
enum class TLTimeFormatterStyle;

/// The main item of a playback bar. It shows a timeline, or for a live stream two skip buttons, and nothing without a
/// model. Each layout is made when it is first needed, and kept.
///
/// Keys: "playerController", "playerView", "intervalTimeResolver", "showsPlayButton". Main thread.
class TLStripPlaybackViewController : public TLStripViewController {
    PN_OBJECT(TLStripPlaybackViewController, TLStripViewController);

public:
    /// A whole model of the subclass's generation.
    const std::shared_ptr<TLStripPlaybackControlling>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLStripPlaybackControlling> model);
    /// Held weakly.
    std::shared_ptr<TLStripHostView> playerView() const { return _presence.hostView(); }
    void setPlayerView(const std::shared_ptr<TLStripHostView>& view);

    /// Moves in whole seconds, for the labels and the skip buttons. It follows the model only while the item shows.
    const std::shared_ptr<TLPlayerControllerTimeResolver>& intervalTimeResolver();
    /// False while the Dockrow has a play button.
    bool showsPlayButton() const { return _showsPlayButton; }
    void reloadThumbailsOrAudioAmplitudeSamples();

protected:
    virtual std::shared_ptr<TLStripScrubberController> makeScrubberController() = 0;
    virtual bool wantsPlayButton() const { return true; }
    /// The last step in making the timeline, which so far ends in `remainingLabel`.
    virtual void finishTimeline(PNStackView& /*timeline*/, const std::shared_ptr<PNTextField>& /*remainingLabel*/) {}

    std::shared_ptr<PNTextField> makeTimeLabel(std::string_view name, TLTimeFormatterStyle style,
                                               std::string_view keyPath);

    void loadView() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void updateLayout();
    void updateShowsPlayButton();
    const std::shared_ptr<PNStackView>& timeLineView();
    const std::shared_ptr<PNStackView>& liveStreamingView();
    std::shared_ptr<PNStackView> makeRow(const PNView::Views& views);
    std::shared_ptr<PNButton> makePlayButton();
    std::shared_ptr<PNButton> makeSkipButton(std::string_view imageName, std::string label, std::string action);

    std::shared_ptr<TLStripPlaybackControlling> _playerController;
    TLStripPresence _presence;
    std::shared_ptr<TLPlayerControllerTimeResolver> _intervalTimeResolver;
    std::shared_ptr<TLStripScrubberController> _scrubberController;
    std::shared_ptr<PNStackView> _timeLineView;
    std::shared_ptr<PNStackView> _liveStreamingView;
    bool _showsPlayButton = false;
    PNObservations _observations;
};
