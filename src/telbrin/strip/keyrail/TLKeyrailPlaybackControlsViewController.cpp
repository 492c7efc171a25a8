/*
 * Fills in two steps of the shared playback item: which scrubber controller it uses and how the
 * timeline ends. The duration and the remaining time share that end, and one key path of the
 * player view decides between them.
 */
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsViewController.h"

#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubberController.h"

std::shared_ptr<TLStripScrubberController> TLKeyrailPlaybackControlsViewController::makeScrubberController() {
    return PNMake<TLKeyrailScrubberController>();
}

void TLKeyrailPlaybackControlsViewController::finishTimeline(PNStackView& timeline,
                                                             const std::shared_ptr<PNTextField>& remainingLabel) {
    const auto durationLabel =
        makeTimeLabel("duration", TLTimeFormatterStyle::Duration, "playerController.contentDurationWithinEndTimes");
    timeline.addArrangedSubview(durationLabel);
    // With equal widths, the rest of the timeline keeps its place when one label replaces the
    // other.
    PNLayoutConstraint::activate({durationLabel->widthAnchor() == remainingLabel->widthAnchor()});

    constexpr std::string_view showsDuration = "playerView.showsDurationInsteadOfRemainingTime";
    bindObject(remainingLabel, PNHiddenBinding, showsDuration);
    // Negated, so the two are opposites: true hides the remaining time, false hides the duration.
    bindObject(durationLabel, PNHiddenBinding, showsDuration, PNBindingOptions::negated());
}
