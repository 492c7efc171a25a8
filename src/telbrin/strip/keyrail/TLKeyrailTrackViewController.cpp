/*
 * Makes the audio or video track view and copies into it the start and duration of the stretch
 * that the player controller gives, once as the view is made and again when either key path
 * changes. Thumbnail lookups pass straight on to a video view.
 */
#include "telbrin/strip/keyrail/TLKeyrailTrackViewController.h"

#include "telbrin/strip/keyrail/TLKeyrailAudioTrackView.h"
#include "telbrin/strip/keyrail/TLKeyrailVideoTrackView.h"

void TLKeyrailTrackViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("keyrailTrackView", &Self::keyrailTrackView).dependsOn("view");
}

void TLKeyrailTrackViewController::didConstruct() {
    Base::didConstruct();
    for (const char* keyPath : {"playerController.contentDurationWithinEndTimes", "playerController.minTime"})
        _observations += observe(keyPath, PNObserve::Initial, [this] { updateTimes(*keyrailTrackView()); });
}

std::shared_ptr<TLKeyrailTrackView> TLKeyrailTrackViewController::keyrailTrackView() {
    // The cast is unchecked: view() must hold a TLKeyrailTrackView, as both views from
    // makeTrackView are.
    return std::static_pointer_cast<TLKeyrailTrackView>(view());
}

std::shared_ptr<TLThumbnail> TLKeyrailTrackViewController::thumbnailForTime(double time) {
    const auto* video = dynamic_cast<TLKeyrailVideoTrackView*>(view().get());
    return video ? video->thumbnailForTime(time) : nullptr;
}

std::shared_ptr<TLStripTrackView> TLKeyrailTrackViewController::makeTrackView(bool isForAudio) {
    std::shared_ptr<TLKeyrailTrackView> view;
    if (isForAudio)
        view = PNMake<TLKeyrailAudioTrackView>();
    else
        view = PNMake<TLKeyrailVideoTrackView>();
    updateTimes(*view);
    return view;
}

void TLKeyrailTrackViewController::updateTimes(TLKeyrailTrackView& view) const {
    // Without a model that is a TLTimeControlling both times are 0, and a video track with no
    // duration places no thumbnails and finds none.
    const auto* times = dynamic_cast<const TLTimeControlling*>(playerController().get());
    view.setMinTime(times ? times->minTime() : 0);
    view.setContentDurationWithinEndTimes(times ? times->contentDurationWithinEndTimes() : 0);
}
