#pragma once

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/controls/widgets/TLButton.h"
#include "telbrin/controls/widgets/TLScrubber.h"
#include "telbrin/controls/widgets/TLVolumeControls.h"

class TLPlayerControlsViewController;

// The controls from which the playback control sets are put together. Each comes configured and bound through `set`,
// for constraints to place. Main thread.

// Transport

std::shared_ptr<TLButton> makePlayPauseButton(TLPlayerControlsViewController& set);
std::shared_ptr<TLButton> makeFloatingControlsPlayPauseButton(TLPlayerControlsViewController& set);
/// These two show for live content only.
std::shared_ptr<PNButton> makeSkipBackwardThirtySecondsButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeGotoEndOfSeekableRangesButton(TLPlayerControlsViewController& set);
/// For other content, either these two show or the next two, as the host view's `showsFrameSteppingButtons` says.
std::shared_ptr<PNButton> makeFloatingControlsSeekFrameBackwardButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeFloatingControlsSeekFrameForwardButton(TLPlayerControlsViewController& set);
/// A view that holds the button, and then the label of its rate.
std::shared_ptr<PNView> makeFloatingControlsScanBackwardButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNView> makeFloatingControlsScanForwardButton(TLPlayerControlsViewController& set);

/// All seven in one row, with the play button in the middle.
struct TLTransportControls {
    TLTransportControls(TLPlayerControlsViewController& set, double spacing);

    std::shared_ptr<PNStackView> row;
    /// For the Tab order: the buttons before the play button, and those from it on.
    PNView::Views leadingButtons;
    PNView::Views trailingButtons;
};

// Timeline

std::shared_ptr<TLScrubber> makeScrubber(TLPlayerControlsViewController& set);
/// The elapsed time, the scrubber, and the remaining time or the duration; for live content, a label in their place.
std::shared_ptr<PNStackView> makeTimelineControl(TLPlayerControlsViewController& set);
std::shared_ptr<PNView> scrubberOfTimelineControl(const PNStackView& timeline);

// Auxiliary controls. Each hides while it has nothing to offer.

std::shared_ptr<PNButton> makeExternalPlaybackButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeZoomHorizontallyButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeZoomVerticallyButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeMediaSelectionButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeChapterButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeShareButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeActionButton(TLPlayerControlsViewController& set);
std::shared_ptr<PNButton> makeFullScreenButton(TLPlayerControlsViewController& set);
/// All of those, from the least important to the most.
PNView::Views makeAuxiliaryButtons(TLPlayerControlsViewController& set);
/// A row of a volume button, whose action "volumeButtonPressed:" goes to the set, and the auxiliary buttons.
std::shared_ptr<PNStackView> makeAuxiliaryControlsView(TLPlayerControlsViewController& set, double spacing);

/// A volume slider between a mute button and a full-volume button.
std::shared_ptr<TLScrollSliderView> makeVolumeControl(TLPlayerControlsViewController& set);
