/*
 * Connects the slider, the track and the model. The slider asks here whether a touch may begin and
 * which thumbnail its knob should show. For the track, a request with a start, a duration and a
 * count becomes a list of times for the model, and the pictures that come back are added to the
 * video track view. The model is looked up as the interface that a step needs, and where it does
 * not offer that interface, the step is refused or skipped.
 */
#include "telbrin/strip/keyrail/TLKeyrailScrubberController.h"

#include "telbrin/strip/keyrail/TLKeyrailTrackViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailVideoTrackView.h"

// The cast is unchecked and relies on the view being the slider that makeSlider makes.
std::shared_ptr<TLKeyrailScrubberInternal> TLKeyrailScrubberController::scrubber() {
    return std::static_pointer_cast<TLKeyrailScrubberInternal>(view());
}

// Also unchecked, and dereferenced at once: the controller from makeTrackViewController must
// already exist.
TLKeyrailTrackViewController& TLKeyrailScrubberController::keyrailTrackViewController() const {
    return static_cast<TLKeyrailTrackViewController&>(*trackViewController());
}

void TLKeyrailScrubberController::loadView() {
    Base::loadView();
    // The track's width determines the playhead resolution and how many previews fit, so both are
    // brought up to date when the frame changes. The base loads first, so that there is a track
    // view controller to observe.
    _frameObservation = observe(*trackViewController(), "keyrailTrackView.frame", [this] {
        setPlayheadResolution(trackViewController()->view()->bounds().width());
        reloadPreviewsIfNeeded();
    });
}

std::shared_ptr<TLStripSlider> TLKeyrailScrubberController::makeSlider() {
    const auto slider = PNMake<TLKeyrailScrubberInternal>();
    slider->setDelegate(PNWeak(this));
    return slider;
}

std::shared_ptr<TLStripTrackViewController> TLKeyrailScrubberController::makeTrackViewController() {
    return PNMake<TLKeyrailTrackViewController>();
}

bool TLKeyrailScrubberController::keyrailScrubberWillStartTracking(TLKeyrailScrubberInternal&) {
    const auto model = modelAs<TLKeyrailScrubberControlling>();
    // Refusing at this point tells the model nothing, so there is no scrubbing to end later.
    if (!model || !model->canBeginKeyrailScrubbing())
        return false;
    model->beginKeyrailScrubbing();
    // The closure holds the model itself and not the controller's current one. If the player
    // controller changes during a drag, the end still reaches the model that was told to begin. It
    // runs when keyrailScrubberDidStopTracking cancels the observation.
    _scrubbing = PNObservation([model] { model->endKeyrailScrubbing(); });
    return true;
}

std::shared_ptr<TLThumbnail> TLKeyrailScrubberController::keyrailScrubberThumbnailForTime(TLKeyrailScrubberInternal&,
                                                                                          double time) {
    // The slider counts from the start of the stretch that is played.
    const auto& model = playerController();
    // With a minTime of 10, a slider value of 5 asks for the picture at 15. Before the view is
    // loaded the answer is null, which avoids reaching for a track view too early.
    return model && isViewLoaded() ? keyrailTrackViewController().thumbnailForTime(model->minTime() + time) : nullptr;
}

// A track with even one empty preview layer answers false.
bool TLKeyrailScrubberController::keepsPreviewsOfCancelledRequest() {
    return keyrailTrackViewController().keyrailTrackView()->allPreviewLayersHaveContent();
}

void TLKeyrailScrubberController::removeThumbnails() {
    // The track view need not be a video one. The cast then gives null and there is nothing to
    // remove.
    if (auto* video = dynamic_cast<TLKeyrailVideoTrackView*>(trackViewController()->view().get()))
        video->removeAllThumbnails();
}

void TLKeyrailScrubberController::requestThumbnails(const Request& request) {
    // The times are evenly spaced from the start and leave out the end: a minTime of 10, a
    // duration of 60 and a count of 4 give a step of 15 and the times 10, 25, 40 and 55.
    const double step = request.duration / static_cast<double>(request.count);
    std::vector<double> times;
    // Multiplying by the index, rather than adding the step repeatedly, keeps rounding errors from
    // piling up.
    for (std::int64_t i = 0; i < request.count; ++i)
        times.push_back(request.minTime + static_cast<double>(i) * step);

    // Thumbnails are added to those already there, so they can arrive in several parts. The track
    // view is looked up on arrival, since it may have changed since the request.
    const auto show = [this](const TLThumbnails& thumbnails, bool gaveUp) {
        if (gaveUp)
            removeThumbnails();
        else if (auto* video = dynamic_cast<TLKeyrailVideoTrackView*>(trackViewController()->view().get()))
            video->addThumbnails(thumbnails);
    };
    if (const auto model = modelAs<TLKeyrailTrackControlling>())
        model->generateKeyrailThumbnailsForTimes(std::move(times),
                                                 TLThumbnailGenerationTolerance(request.count, request.duration),
                                                 thumbnailSize, TLThumbnailRequestType::Scrubber, whileRequested(show));
}

void TLKeyrailScrubberController::requestAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) {
    if (const auto model = modelAs<TLKeyrailTrackControlling>())
        model->generateKeyrailAudioAmplitudeSamples(count, std::move(handler));
}

void TLKeyrailScrubberController::cancelGeneration() {
    // The same type that requestThumbnails passes. With another one, the cancellation would not
    // match those requests.
    if (const auto model = modelAs<TLKeyrailTrackControlling>())
        model->cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType::Scrubber);
}
