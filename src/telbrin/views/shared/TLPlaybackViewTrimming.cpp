/*
 * Carries one trimming session of the playback view from start to end. Beginning a session checks
 * that it may start, stops playback, fills _trimming and installs the controls as the last step.
 * The controls answer through the two delegate methods, which both lead to endTrimming; there the
 * session is taken apart before the handler learns the result. Installing and removing the
 * controls both go through setTrimControlsViewController, so the observed key changes in one
 * place.
 */
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNException.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/views/shared/TLPlaybackView.h"

void TLPlaybackView::declareTrimmingKeys(PNKeys<Self>& keys) {
    keys.add("trimControlsViewController", &Self::trimControlsViewController);
    keys.add("trimming", &Self::isTrimming).dependsOn("trimControlsViewController");
    keys.add("canBeginTrimming", &Self::canBeginTrimming).dependsOn("playerController.hasTrimmableContent", "trimming");
    keys.add("showsAlternateMediaTrackPreview", &Self::showsAlternateMediaTrackPreview);
    keys.add("trimThumbnailPlayerLayer", &Self::trimThumbnailPlayerLayer);
}

bool TLPlaybackView::canBeginTrimming() const {
    return controlsAllowTrimming() && _playerController->hasTrimmableContent() && !isTrimming();
}

void TLPlaybackView::beginTrimmingWithCompletionHandler(TLTrimCompletionHandler handler) {
    if (!PNAssertMainThread())
        return;
    beginTrimmingWithMaximumDuration(KNTime::indefinite(), std::move(handler));
}

void TLPlaybackView::beginTrimmingWithMaximumDuration(const KNTime& duration, TLTrimCompletionHandler handler) {
    if (!PNAssertMainThread())
        return;
    // When this check fails the handler is dropped without being called.
    if (!PNAssert(canBeginTrimming(), PNFormat("%@ can not begin trimming!", className())))
        return;
    const auto controls = makeTrimControlsViewController();
    // No session has started here and _trimming is untouched, but the caller still gets an answer.
    if (!controls) {
        if (handler)
            handler(TLPlayerViewTrimResult::Cancelled);
        return;
    }

    const TLLogActivity activity("ShowingTrimControls");
    _playerController->setPlaying(false);
    controls->setDelegate(PNWeak(this));
    controls->setMaximumSelectionDuration(duration.seconds());
    _trimming.handler = std::move(handler);
    // The callback reaches through _trimming.controls, which the next statement fills. endTrimming
    // cancels the observation before it empties that pointer.
    _trimming.contentObservation = observe("playerController.hasContent", [this] { _trimming.controls->abandon(); });
    setTrimControlsViewController(controls);
}

void TLPlaybackView::trimControlsViewControllerDidTrim(TLTrimControlsViewController&) {
    const TLLogActivity activity("PerformTrimAction");
    endTrimming(TLPlayerViewTrimResult::Trimmed);
}

void TLPlaybackView::trimControlsViewControllerDidCancel(TLTrimControlsViewController&) {
    endTrimming(TLPlayerViewTrimResult::Cancelled);
}

// The session is over before anybody hears of it, so that an observer or the handler may begin the next.
void TLPlaybackView::endTrimming(TLPlayerViewTrimResult result) {
    // Emptying the stored handler first means that a session begun from an observer can store its
    // own, while this call still holds the old one.
    const auto handler = std::exchange(_trimming.handler, nullptr);
    _trimming.contentObservation.cancel();
    _trimming.controls->setDelegate({});
    _playerController->setPlaying(false);
    setTrimControlsViewController(nullptr);
    if (handler)
        handler(result);
}

void TLPlaybackView::setTrimControlsViewController(std::shared_ptr<TLTrimControlsViewController> controls) {
    // Lives to the end of the function, so it spans the exchange, the hand-over of the player view
    // and trimmingDidChange().
    auto change = changing("trimControlsViewController");
    if (const auto former = std::exchange(_trimming.controls, controls))
        former->setPlayerView(nullptr);
    if (controls)
        controls->setPlayerView(hostForControlSets());
    trimmingDidChange();
}
