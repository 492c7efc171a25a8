#pragma once

#include "platform/toolkit/PNView.h"
#include "telbrin/trim/TLTrimViewZoomInfo.h"

class TLPlayerController;

/// The base of the views that preview a controller's content along a trim view's time axis. It is empty itself.
///
/// Key: "playerController". Main thread.
class TLTrackView : public PNView {
    PN_OBJECT(TLTrackView, PNView);

public:
    /// Held weakly.
    std::shared_ptr<TLPlayerController> playerController() const { return _playerController.lock(); }
    void setPlayerController(const std::shared_ptr<TLPlayerController>& controller);
    /// Whether the preview is renewed in the pauses of a resize, rather than at its end.
    bool updatesDuringLiveResize() const { return _updatesDuringLiveResize; }
    void setUpdatesDuringLiveResize(bool updates) { _updatesDuringLiveResize = updates; }

    /// Whether all of the preview that can be made has been made.
    virtual bool isComplete() const { return true; }

    /// How many seconds one step of scrolling should cover.
    virtual double allowedScrollAmount() const { return 0; }
    /// A zoom or a step of scrolling is about to start.
    virtual void startThumbnailGenerationWithZoomInfo(const TLTrimViewZoomInfo&) {}
    /// It has moved on.
    virtual void zoomWithInfo(const TLTrimViewZoomInfo&) {}

protected:
    virtual void playerControllerDidChange() {}

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::weak_ptr<TLPlayerController> _playerController;
    bool _updatesDuringLiveResize = false;
};
