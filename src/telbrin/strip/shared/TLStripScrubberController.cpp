/*
 * Keeps a slider's previews and playhead in step with the model, the visibility of the view and
 * the state of the application. Changes to the content or the track view lead to
 * `reloadPreviewsIfNeeded`, which compares a fresh `Request` with the last one sent and asks again
 * if they differ. Cancelling raises `_requestSerial`, and results wrapped by `whileRequested`
 * under an older serial are dropped. The playhead runs through a time resolver that exists only
 * while it is needed. The slider is bound to it by way of the "timeResolver" key, so replacing the
 * resolver is enough to redirect the slider.
 */
#include "telbrin/strip/shared/TLStripScrubberController.h"

#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/PNApplication.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/strip/shared/TLStripTrackView.h"
#include "telbrin/strip/shared/TLStripTrackViewController.h"

namespace {

/// How long the playhead goes on after the application has ceased to be active.
constexpr double playheadGracePeriod = 1;

bool hostIsNowPlayingStrip() {
    const auto identifier = PNUserDefaults::forDomain("telbrin").stringForKey(TLNowPlayingStripBundleIdentifierKey);
    // Without the test for an empty setting, an unset one would match an empty bundle identifier.
    return !identifier.empty() && identifier == PNBundle::mainBundle().bundleIdentifier();
}

} // namespace

void TLStripScrubberController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.add("hasRoundedCorners", &Self::hasRoundedCorners, &Self::setHasRoundedCorners);
    keys.add("scrubPlayerLayer", &Self::scrubPlayerLayer, &Self::setScrubPlayerLayer);
    keys.add("timeResolver", &Self::timeResolver, &Self::setTimeResolver);
}

void TLStripScrubberController::didConstruct() {
    Base::didConstruct();
    observeApplication();
    // Seekability and enabled video are not part of a `Request`, but they can hold one back. After
    // a change of model `_request` holds NaNs and matches nothing, so a change in either tries
    // again.
    for (const char* keyPath :
         {"playerController.contentDurationWithinEndTimes", "playerController.completelySeekable",
          "playerController.minTime", "playerController.maxTime", "playerController.hasEnabledVideo"}) {
        _observations += observe(keyPath, PNObserve::New | PNObserve::Old, [this](const PNChange& change) {
            // A request with a NaN in it never matches, so without this test a notification that
            // changes nothing could clear the track and start over.
            if (change.oldValue != std::optional(change.newValue))
                reloadPreviewsIfNeeded();
        });
    }
}

void TLStripScrubberController::setPlayerController(std::shared_ptr<TLTimeControlling> model) {
    if (model == _playerController)
        return;
    // Has to come before the assignment, because `cancelGeneration` must reach the old model.
    cancelRequest();
    // The empty request contains NaNs, so the new model is asked even if its times equal those of
    // the old one.
    _request = {};
    {
        // Nothing is asked for until the track view has followed the model.
        const PNScopedValue changingModel(_isChangingModel, true);
        assign("playerController", _playerController, std::move(model));
    }
    // Makes up for the reloads that were held back during the assignment. If the view is not on
    // screen this does nothing, and `viewWillAppear` does it later.
    reloadPreviewsIfNeeded();
}

void TLStripScrubberController::setScrubPlayerLayer(std::shared_ptr<TLPlayerLayer> layer) {
    assign("scrubPlayerLayer", _scrubPlayerLayer, std::move(layer));
}

void TLStripScrubberController::setTimeResolver(std::shared_ptr<TLPlayerControllerTimeResolver> resolver) {
    assign("timeResolver", _timeResolver, std::move(resolver));
}

void TLStripScrubberController::loadView() {
    // Made first, since the slider binds to its view and `currentRequest` uses it without a null
    // check.
    _trackViewController = makeTrackViewController();
    _trackViewController->bind("playerController", *this, "playerController");
    _trackViewController->bind("hasRoundedCorners", *this, "hasRoundedCorners");

    const auto slider = makeSlider();
    // Without a model the key path has no value, and the slider gets a maximum of 0.
    slider->bind("maxValue", *this, "playerController.contentDurationWithinEndTimes", {.nullPlaceholder = 0.0});
    slider->bind("currentValue", *this, "timeResolver.targetTimeWithinEndTimes");
    slider->bind("trackView", *_trackViewController, "view");
    slider->bind("scrubPlayerLayer", *this, "scrubPlayerLayer");
    setView(slider);

    // Observed after `setView`, because the handler for "maxValue" reaches the slider through
    // `scrubber()`, which is the controller's view.
    _observations += observe(*_trackViewController, "view", [this] { reloadPreviewsIfNeeded(); });
    // The slider clamps a time as it comes, so one that came before its duration has to be given again.
    _observations += observe(*slider, "maxValue", [this] {
        if (_timeResolver)
            scrubber()->setCurrentValue(_timeResolver->targetTimeWithinEndTimes());
    });
}

void TLStripScrubberController::viewWillAppear() {
    Base::viewWillAppear();
    // Set before the two calls below, as both do nothing for a view that is not visible.
    _isVisible = true;
    reloadPreviewsIfNeeded();
    startOrStopUpdatingPlayhead(PNApplication::shared().isActive());
}

void TLStripScrubberController::viewDidDisappear() {
    Base::viewDidDisappear();
    // With the flag down, the playhead stops below whatever the state of the application.
    _isVisible = false;
    cancelRequest();
    startOrStopUpdatingPlayhead(PNApplication::shared().isActive());
}

// The playhead

void TLStripScrubberController::observeApplication() {
    // Passes true instead of asking the application, which is not active yet when this
    // notification comes.
    const auto willBecomeActive = [this](const PNNotification&) { startOrStopUpdatingPlayhead(true); };
    const auto didResignActive = [this](const PNNotification&) {
        // The state is read when the delay ends, not now. If the application resigns at 0 s and is
        // active again at 0.5 s, the check at 1 s finds it active and the playhead never stops.
        // With no resolver there is nothing to stop, and no delay is started.
        if (_timeResolver)
            PNQueue::main().after(playheadGracePeriod,
                                  ifAlive([this] { startOrStopUpdatingPlayhead(PNApplication::shared().isActive()); }));
    };
    PNNotificationCenter& center = PNNotificationCenter::defaultCenter();
    _observations += center.observe(PNApplicationWillBecomeActiveNotification, nullptr, ifAlive(willBecomeActive));
    _observations += center.observe(PNApplicationDidResignActiveNotification, nullptr, ifAlive(didResignActive));
}

// May be called repeatedly with the same state: a resolver is made only if there is none, and
// dropped only if there is one.
void TLStripScrubberController::startOrStopUpdatingPlayhead(bool applicationIsActive) {
    const bool shouldRun = _isVisible && (applicationIsActive || hostIsNowPlayingStrip());
    if (shouldRun && !_timeResolver) {
        const auto resolver = PNMake<TLPlayerControllerTimeResolver>();
        resolver->setResolution(view()->bounds().width());
        // Bound before it is published, so that whoever follows "timeResolver" finds it already
        // connected to the model.
        resolver->bind("playerController", *this, "playerController");
        setTimeResolver(resolver);
    } else if (!shouldRun && _timeResolver) {
        _timeResolver->unbind("playerController");
        setTimeResolver(nullptr);
    }
}

// Without a resolver the width is not remembered; the next resolver takes its resolution from the
// view's bounds.
void TLStripScrubberController::setPlayheadResolution(double width) {
    if (_timeResolver)
        _timeResolver->setResolution(width);
}

// Previews

TLStripScrubberController::Request TLStripScrubberController::currentRequest() {
    // Needs the view to be loaded, which `reloadPreviewsIfNeeded` ensures by returning early while
    // it is not visible.
    const auto trackView = _trackViewController->trackView();
    Request request{.isForAudio = dynamic_cast<TLStripWaveform*>(trackView.get()) != nullptr,
                    .count = trackView->numberOfPreviewsNeeded()};
    // Without a model the times stay NaN, and the request equals nothing, not even itself.
    if (_playerController) {
        request.duration = _playerController->contentDurationWithinEndTimes();
        request.minTime = _playerController->minTime();
        request.maxTime = _playerController->maxTime();
    }
    return request;
}

void TLStripScrubberController::reloadPreviewsIfNeeded() {
    if (!_isVisible || _isChangingModel)
        return;
    // The second case is the same content after a cancellation, for instance when the view
    // disappeared and came back. The subclass then decides whether what the track already shows
    // will do.
    if (currentRequest() != _request || (_isRequestCancelled && !keepsPreviewsOfCancelledRequest()))
        reloadThumbailsOrAudioAmplitudeSamples();
}

void TLStripScrubberController::reloadThumbailsOrAudioAmplitudeSamples() {
    if (!_trackViewController)
        return;
    // Comes before the clearing, so that results still under way for the old request cannot fill
    // the emptied track.
    cancelRequest();
    const auto waveform = std::dynamic_pointer_cast<TLStripWaveform>(_trackViewController->trackView());
    if (waveform)
        waveform->setAmplitudeSamples({});
    else
        removeThumbnails();

    const Request request = currentRequest();
    const auto tracks = modelAs<TLStripTrackControlling>();
    const bool hasTrack = tracks && (waveform ? tracks->hasEnabledAudio() : tracks->hasEnabledVideo());
    // `hasTrack` implies a model, because `modelAs` gives null without one, so the last test can
    // use `_playerController`. The test of the duration turns away NaN as well as endless content.
    if (!hasTrack || request.count <= 0 || !std::isfinite(request.duration) ||
        !_playerController->isCompletelySeekable())
        return;

    _request = request;
    _isRequestCancelled = false;
    if (!waveform)
        return requestThumbnails(request);
    // The weak pointer lets the track view be replaced or released while samples are being made;
    // they are then discarded.
    requestAmplitudeSamples(request.count,
                            whileRequested([target = std::weak_ptr(waveform)](const std::vector<float>& samples) {
                                if (const auto waveform = target.lock())
                                    waveform->setAmplitudeSamples(samples);
                            }));
}

// `_request` is left as it was, so that `reloadPreviewsIfNeeded` can later tell whether the
// content is still the same.
void TLStripScrubberController::cancelRequest() {
    ++_requestSerial;
    _isRequestCancelled = true;
    if (_playerController)
        cancelGeneration();
}
