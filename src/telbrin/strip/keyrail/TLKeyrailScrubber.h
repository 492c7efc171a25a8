#pragma once

#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionButtonViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionViewController.h"
#include "telbrin/strip/shared/TLStripHostScrubber.h"

class TLKeyrailScrubber;

class TLKeyrailScrubberDelegate {
public:
    /// The scrubber does not expand by itself: it is for the host to give it more room.
    virtual void keyrailScrubberExpandButtonTapped(TLKeyrailScrubber&) {}
    /// The list of sound tracks and subtitles, which is the same one each time.
    virtual void keyrailScrubberPresentMediaSelectionViewControllerInPopover(
        TLKeyrailScrubber&, const std::shared_ptr<TLKeyrailMediaSelectionViewController>&) {}
    virtual void keyrailScrubberDismissMediaSelectionPopover(TLKeyrailScrubber&) {}

protected:
    ~TLKeyrailScrubberDelegate() = default;
};

/// The host scrubber of the Keyrail generation. Both of its rows end in a subtitle button and a picture-in-picture
/// button, as far as the model has a use for them; when room is short, they go in the opposite order.
///
///     const auto scrubber = PNMake<TLKeyrailScrubber>();
///     scrubber->setPlaybackControlsController(model);
///     item->setView(scrubber);
///
/// Keys: "playbackControlsController", "canShowMediaSelectionButton". Main thread.
class TLKeyrailScrubber : public TLStripHostScrubber,
                          public PNStackViewDelegate,
                          public TLKeyrailMediaSelectionButtonViewControllerDelegate,
                          public TLKeyrailMediaSelectionViewControllerDelegate {
    PN_OBJECT(TLKeyrailScrubber, TLStripHostScrubber);

public:
    using Host = TLKeyrailPlaybackControlsControlling;

    explicit TLKeyrailScrubber(const DWRect& frame = {});
    ~TLKeyrailScrubber() override;

    /// A `TLPlayerController` or the host's own model. The view keeps it.
    const std::shared_ptr<Host>& playbackControlsController() const { return _playbackControlsController; }
    void setPlaybackControlsController(std::shared_ptr<Host> host);
    std::shared_ptr<TLKeyrailScrubberDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLKeyrailScrubberDelegate> delegate) { _delegate = std::move(delegate); }
    /// False at first, since it takes a delegate to show the list that the button opens.
    bool canShowMediaSelectionButton() const { return _canShowMediaSelectionButton; }
    void setCanShowMediaSelectionButton(bool canShow);

protected:
    void didConstruct() override;
    std::shared_ptr<PNButton> makeTransportButton(std::shared_ptr<PNImage> image) override;
    std::shared_ptr<TLStripExpandButton> makePlayheadButton(std::shared_ptr<PNImage> image) override;
    PNView* inlinePlayButton() const override { return _inlinePlayButton.get(); }

private:
    static void declareKeys(PNKeys<Self>& keys);
    static const Traits& traits();
    static MiniScrubberSettings miniScrubberSettings();

    std::shared_ptr<TLKeyrailModel> model() const;
    void actionExpandButtonTapped();
    void actionPictureInPictureButtonTapped();
    void keyrailMediaSelectionButtonViewControllerPresentMediaSelectionPopover(
        TLKeyrailMediaSelectionButtonViewController&) override;
    void didSelectAudioKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                   const TLKeyrailOption& option) override;
    void didSelectLegibleKeyrailMediaSelectionOption(TLKeyrailMediaSelectionViewController&,
                                                     const TLKeyrailOption& option) override;
    void dismissMediaSelectionPopover();

    // TLKeyrailScrubberRows.cpp
    void addControlsRow();
    void addLiveRow();
    std::shared_ptr<PNStackView> makeRow(const Views& views, PNLayoutPriority clippingResistance);
    Views appendOptionalButtons(PNStackView& row);
    std::shared_ptr<PNView> makeMediaSelectionButton();
    std::shared_ptr<PNButton> makePictureInPictureButton();
    void updateInlinePlayButton();
    void updateScrubberInset();
    void updateRoundedCorners(const Views& leavingViews = {});
    void stackViewWillDetachViews(PNStackView&, const Views& views) override { updateRoundedCorners(views); }
    void stackViewDidReattachViews(PNStackView&, const Views&) override { updateRoundedCorners(); }

    std::shared_ptr<Host> _playbackControlsController;
    std::weak_ptr<TLKeyrailScrubberDelegate> _delegate;
    bool _canShowMediaSelectionButton = false;

    std::shared_ptr<PNStackView> _controlsRow;
    std::shared_ptr<PNView> _inlinePlayButton;
    std::shared_ptr<PNView> _inlinePlayButtonSeparator;
    /// Those right of the scrubber.
    Views _optionalButtons;
    std::shared_ptr<PNLayoutConstraint> _inlinePlayButtonWidthConstraint;
    std::shared_ptr<PNLayoutConstraint> _scrubberLeftConstraint;
    /// Made when it is first asked for.
    std::shared_ptr<TLKeyrailMediaSelectionViewController> _mediaSelectionViewController;
    PNObservations _observations;
};
