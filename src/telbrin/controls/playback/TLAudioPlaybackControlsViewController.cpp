/*
 * Builds the audio controls as three layers, timeline, transport row and volume, and lays them out
 * from the top of a plain root view. The controls come from the shared factory functions, already
 * bound to this controller, so the work here is placement and Tab order.
 */
#include "telbrin/controls/playback/TLAudioPlaybackControlsViewController.h"

#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLAudioPlaybackControlsViewController::loadView() {
    const auto timeline = makeTimelineControl(*this);
    const TLTransportControls transport(*this, 22);
    transport.row->addView(makeExternalPlaybackButton(*this), PNStackViewGravity::Trailing);
    const auto volume = makeVolumeControl(*this);

    const auto root = TLMakeView();
    root->setSubviews({timeline, transport.row, volume});
    const PNVisualFormat format(
        {{"timelineControl", timeline}, {"playbackControlsContainerView", transport.row}, {"volumeControl", volume}});
    format.activate("H:|-(12)-[timelineControl]-(12)-|");
    format.activate("H:|-(12)-[volumeControl]-(12)-|");
    // The chain ends without a bottom edge, so these constraints do not tie the root's height to
    // the controls.
    format.activate("V:|-(5)-[timelineControl]-(10)-[playbackControlsContainerView][volumeControl]");
    // Left to hug its views, the row would push the transport buttons aside whenever the device button appears.
    const PNView& playButton = *transport.trailingButtons.front();
    // The row's centring is required, while the play button's is a preference that gives way when
    // the two cannot both hold.
    PNLayoutConstraint::activate(
        {transport.row->centerXAnchor() == root->centerXAnchor(),
         (playButton.centerXAnchor() == root->centerXAnchor())->withPriority(PNLayoutPriorityDefaultLow + 10)});

    // Tab starts at the play button, the first of the trailing buttons, and reaches the buttons
    // before it last.
    setKeyViewLoop({transport.trailingButtons,
                    controlsOfVolumeControl(*volume),
                    {scrubberOfTimelineControl(*timeline)},
                    transport.leadingButtons});
    setView(root);
}

DWRect TLAudioPlaybackControlsViewController::outputDeviceMenuRect(const PNButton& button) const {
    return button.convertRectToScreen(button.bounds());
}
