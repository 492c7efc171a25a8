/*
 * Connects the Keyband slider and its track to the player's model. Previews are requested for
 * evenly spaced times, and the answer is sorted and handed to both the slider, for its knob, and a
 * video track. Touches go the other way: the slider asks here before tracking, and scrubbing is
 * begun and ended on one and the same model.
 */
#include "telbrin/strip/keyband/TLKeybandScrubberController.h"

#include "telbrin/strip/keyband/TLKeybandTrackViewController.h"

#include <algorithm>

namespace {

/// A thumbnail without a time has no place in the order, and is left out.
TLThumbnails sortedByTime(TLThumbnails thumbnails) {
    // Must come before the sort, which reads the time through each pointer and needs values that
    // can be ordered; NaN cannot. Times 5, NaN, 2 become 2, 5.
    std::erase_if(thumbnails, [](const auto& thumbnail) { return !thumbnail || std::isnan(thumbnail->time()); });
    std::ranges::stable_sort(thumbnails, {}, &TLThumbnail::time);
    return thumbnails;
}

} // namespace

std::shared_ptr<TLKeybandScrubberInternal> TLKeybandScrubberController::scrubber() {
    // The cast is unchecked and relies on makeSlider creating this class.
    return std::static_pointer_cast<TLKeybandScrubberInternal>(view());
}

void TLKeybandScrubberController::loadView() {
    Base::loadView();
    // Observes the view that the base has just loaded, and keeps the playhead's resolution equal
    // to its width in points.
    _frameObservation = observe(*view(), "frame", [this] { setPlayheadResolution(view()->bounds().width()); });
}

std::shared_ptr<TLStripSlider> TLKeybandScrubberController::makeSlider() {
    const auto slider = PNMake<TLKeybandScrubberInternal>();
    slider->setDelegate(PNWeak(this));
    return slider;
}

std::shared_ptr<TLStripTrackViewController> TLKeybandScrubberController::makeTrackViewController() {
    return PNMake<TLKeybandTrackViewController>();
}

bool TLKeybandScrubberController::willStartTrackingForKeybandScrubber(TLKeybandScrubberInternal&) {
    const auto model = modelAs<TLKeybandScrubberControlling>();
    if (!model || !model->canBeginKeybandScrubbing())
        return false;
    model->beginKeybandScrubbing();
    // The closure keeps the model it began with, so the end reaches that one even if the
    // controller is given another model during the touch.
    _scrubbing = PNObservation([model] { model->endKeybandScrubbing(); });
    return true;
}

void TLKeybandScrubberController::showThumbnails(TLThumbnails thumbnails) {
    // The slider takes a copy, because the list is moved into the track afterwards. An audio track
    // fails the cast and gets no thumbnails.
    scrubber()->setThumbnails(thumbnails);
    if (auto* video = dynamic_cast<TLKeybandVideoTrackView*>(trackViewController()->view().get()))
        video->filterAndDisplayThumbnails(std::move(thumbnails));
}

void TLKeybandScrubberController::requestThumbnails(const Request& request) {
    const double step = request.duration / static_cast<double>(request.count);
    std::vector<double> times;
    // Counts entries rather than comparing times, so rounding cannot change their number. From 0
    // with a duration of 100 and a count of 4, the times are 0, 25, 50 and 75; the end itself is
    // not included.
    for (double time = request.minTime; std::ssize(times) < request.count; time += step)
        times.push_back(time);

    // The completion holds the controller, so that a slider whose owner has let go of that is still filled.
    const auto show = [self = PNRetain(this)](const TLThumbnails& thumbnails, const std::shared_ptr<PNError>&) {
        self->showThumbnails(sortedByTime(thumbnails));
    };
    if (const auto model = modelAs<TLKeybandTrackControlling>())
        model->generateKeybandThumbnailsForTimes(std::move(times), thumbnailSize, TLThumbnailRequestType::Scrubber,
                                                 whileRequested(show));
}

void TLKeybandScrubberController::requestAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) {
    if (const auto model = modelAs<TLKeybandTrackControlling>())
        model->generateKeybandAudioAmplitudeSamples(count, std::move(handler));
}

void TLKeybandScrubberController::cancelGeneration() {
    // Uses the same request type as requestThumbnails, which is what ties the cancellation to this
    // scrubber's requests.
    if (const auto model = modelAs<TLKeybandTrackControlling>())
        model->cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestTypeLegacy(TLThumbnailRequestType::Scrubber);
}
