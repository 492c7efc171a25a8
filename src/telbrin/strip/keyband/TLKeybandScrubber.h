#pragma once

#include "telbrin/strip/shared/TLStripHostScrubber.h"

class TLKeybandScrubber;

class TLKeybandScrubberDelegate {
public:
    /// The scrubber does not expand by itself: it is for the host to give it more room.
    virtual void keybandScrubberExpandButtonTapped(TLKeybandScrubber&) {}

protected:
    ~TLKeybandScrubberDelegate() = default;
};

/// The host scrubber of the Keyband generation: a play button and the timeline, or for a live stream three buttons of
/// equal width.
///
/// Keys: "playbackControlsController". Main thread.
class TLKeybandScrubber : public TLStripHostScrubber {
    PN_OBJECT(TLKeybandScrubber, TLStripHostScrubber);

public:
    using Host = TLKeybandPlaybackControlsControlling;

    explicit TLKeybandScrubber(const DWRect& frame = {});

    /// A `TLPlayerController` or the host's own model. The view keeps it.
    const std::shared_ptr<Host>& playbackControlsController() const { return _playbackControlsController; }
    void setPlaybackControlsController(std::shared_ptr<Host> host);
    std::shared_ptr<TLKeybandScrubberDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLKeybandScrubberDelegate> delegate) { _delegate = std::move(delegate); }

protected:
    void didConstruct() override;
    std::shared_ptr<PNButton> makeTransportButton(std::shared_ptr<PNImage> image) override;
    std::shared_ptr<TLStripExpandButton> makePlayheadButton(std::shared_ptr<PNImage> image) override;
    PNView* inlinePlayButton() const override { return _inlinePlayButton.get(); }

private:
    static void declareKeys(PNKeys<Self>& keys);
    static const Traits& traits();
    static MiniScrubberSettings miniScrubberSettings();

    void addScrubberView();
    void addLiveRow();
    void updateInlinePlayButton();
    void placeScrubber();
    void addInlinePlayButton();
    void removeInlinePlayButton();
    void actionExpand();

    std::shared_ptr<Host> _playbackControlsController;
    std::weak_ptr<TLKeybandScrubberDelegate> _delegate;
    /// Both null unless `showsInlinePlayButton`.
    std::shared_ptr<PNView> _inlinePlayButton;
    std::shared_ptr<PNView> _separatorView;
    std::shared_ptr<PNLayoutConstraint> _scrubberLeftConstraint;
    PNObservations _observations;
};
