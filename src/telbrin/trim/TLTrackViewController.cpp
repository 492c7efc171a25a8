/*
 * Keeps one child view, for sound or for video, inside a plain container and feeds it the
 * settings. The setters only assign a value under its key; from viewDidLoad on, observers call
 * updateTrackView, which chooses the child and passes the settings on. Zoom and scroll calls go
 * straight to the child and have no effect while there is none.
 */
#include "telbrin/trim/TLTrackViewController.h"

#include "platform/media/playback/TLPlayerLayer.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/trim/TLAudioTrackView.h"
#include "telbrin/trim/TLVideoTrackView.h"

void TLTrackViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.add("showsAlternateMediaTrackPreview", &Self::showsAlternateMediaTrackPreview,
             &Self::setShowsAlternateMediaTrackPreview);
    keys.add("trimThumbnailPlayerLayer", &Self::trimThumbnailPlayerLayer, &Self::setTrimThumbnailPlayerLayer);
    keys.add("updatesDuringLiveResize", &Self::updatesDuringLiveResize, &Self::setUpdatesDuringLiveResize);
}

void TLTrackViewController::loadView() {
    // An empty track view serves as the container, which stays in place while its child is
    // exchanged.
    setView(PNMake<TLTrackView>());
}

void TLTrackViewController::viewDidLoad() {
    Base::viewDidLoad();
    for (const char* keyPath :
         {"playerController.hasEnabledVideo", "playerController.hasEnabledAudio", "showsAlternateMediaTrackPreview",
          "trimThumbnailPlayerLayer", "updatesDuringLiveResize"})
        _observations += observe(keyPath, [this] { updateTrackView(); });
    // Catches up with what was set before the observers existed.
    updateTrackView();
}

void TLTrackViewController::setPlayerController(const std::shared_ptr<TLPlayerController>& controller) {
    assign("playerController", _playerController, controller);
}

void TLTrackViewController::setShowsAlternateMediaTrackPreview(bool shows) {
    assign("showsAlternateMediaTrackPreview", _showsAlternateMediaTrackPreview, shows);
}

void TLTrackViewController::setTrimThumbnailPlayerLayer(std::shared_ptr<TLPlayerLayer> layer) {
    assign("trimThumbnailPlayerLayer", _trimThumbnailPlayerLayer, std::move(layer));
}

void TLTrackViewController::setUpdatesDuringLiveResize(bool updates) {
    assign("updatesDuringLiveResize", _updatesDuringLiveResize, updates);
}

// A child of the right kind is kept, along with the preview it has already made. A new one takes
// the place of all subviews and resizes with the container.
template <class View>
void TLTrackViewController::showTrackView() {
    if (std::dynamic_pointer_cast<View>(_trackView))
        return;
    _trackView = PNMake<View>();
    _trackView->setFrame(view()->bounds());
    _trackView->setAutoresizingMask(PNAutoresizingMask::WidthSizable | PNAutoresizingMask::HeightSizable);
    view()->setSubviews({_trackView});
}

void TLTrackViewController::updateTrackView() {
    const auto controller = playerController();
    const bool hasVideo = controller && controller->hasEnabledVideo();
    const bool hasAudio = controller && controller->hasEnabledAudio();
    // With both tracks, video is shown unless the alternate is asked for. Sound alone shows the
    // audio view whatever that flag says, and video alone the video view. With neither, the
    // present child stays and is still given the controller below.
    if (hasAudio && (!hasVideo || _showsAlternateMediaTrackPreview))
        showTrackView<TLAudioTrackView>();
    else if (hasVideo)
        showTrackView<TLVideoTrackView>();
    if (!_trackView)
        return;

    _trackView->setUpdatesDuringLiveResize(_updatesDuringLiveResize);
    // The child ignores a controller it already has, so a change of another setting does not start
    // its preview over.
    _trackView->setPlayerController(controller);
    // The tracks may have loaded only now, after the view was laid out with nothing to show.
    _trackView->setNeedsLayout();
    if (const auto videoView = std::dynamic_pointer_cast<TLVideoTrackView>(_trackView))
        videoView->setTrimThumbnailPlayerLayer(_trimThumbnailPlayerLayer);
}

// False as well while there is no child.
bool TLTrackViewController::showsAudioTrackPreview() const {
    return std::dynamic_pointer_cast<TLAudioTrackView>(_trackView) != nullptr;
}

double TLTrackViewController::allowedScrollAmount() const {
    return _trackView ? _trackView->allowedScrollAmount() : 0;
}

void TLTrackViewController::startThumbnailGenerationWithZoomInfo(const TLTrimViewZoomInfo& info) {
    if (_trackView)
        _trackView->startThumbnailGenerationWithZoomInfo(info);
}

void TLTrackViewController::zoomWithInfo(const TLTrimViewZoomInfo& info) {
    if (_trackView)
        _trackView->zoomWithInfo(info);
}
