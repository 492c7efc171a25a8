/*
 * Builds the one-line bar of the inline controls and handles its mute button. loadView sets play
 * button, timeline and auxiliary row side by side. The mute button works from a remembered volume,
 * which is first taken when a player view is attached and renewed at each muting.
 */
#include "telbrin/controls/playback/TLInlinePlaybackControlsViewController.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLInlinePlaybackControlsViewController::declareKeys(PNKeys<Self>& keys) {
    keys.action("volumeButtonPressed:", &Self::volumeButtonPressed);
}

std::shared_ptr<PNImage> TLInlinePlaybackControlsViewController::backgroundBackdropViewMaskImage() const {
    return TLImageNamed("InlineControlsRegularBackdropViewMask");
}

void TLInlinePlaybackControlsViewController::loadView() {
    const auto playPause = makePlayPauseButton(*this);
    // The button switches between two images, so both are resized to keep it from changing size
    // with its state.
    for (const auto& image : {playPause->image(), playPause->alternateImage()})
        image->setSize({16, 16});
    const auto timeline = makeTimelineControl(*this);
    const auto auxiliary = makeAuxiliaryControlsView(*this, 16);

    const auto root = TLMakeView();
    root->setSubviews({playPause, timeline, auxiliary});
    const PNVisualFormat format(
        {{"playPauseButton", playPause}, {"timelineControl", timeline}, {"auxiliaryControlsView", auxiliary}});
    format.activate("H:|-(16)-[playPauseButton]-(16)-[timelineControl]-(16)-[auxiliaryControlsView]-(16)-|",
                    PNLayoutFormatOptions::DirectionLeftToRight);
    // The timeline hangs from the bottom edge, while the play button is centred on the bar.
    format.activate("V:[timelineControl]-(8)-|");
    format.activate("V:|-(1)-[auxiliaryControlsView]|");
    PNLayoutConstraint::activate({playPause->centerYAnchor() == root->centerYAnchor()});
    // It is the timeline that takes up the slack.
    timeline->setContentHuggingPriority(1, PNLayoutOrientation::Horizontal);

    setPlayPauseButton(playPause);
    setKeyViewLoop({{playPause, scrubberOfTimelineControl(*timeline)}, auxiliary->arrangedSubviews()});
    setView(root);
}

void TLInlinePlaybackControlsViewController::setPlayerView(const std::shared_ptr<TLPlayerControlsHost>& view) {
    Base::setPlayerView(view);
    // Runs after the base class has taken the view. A remembered volume is kept, so attaching
    // another player view does not overwrite it.
    if (view && !_unmutedVolume && view->playerController()->volume() > 0)
        _unmutedVolume = view->playerController()->volume();
}

void TLInlinePlaybackControlsViewController::volumeButtonPressed(PNObject* sender) {
    const auto controller = playerController();
    if (!PNParameterAssert(dynamic_cast<PNView*>(sender), "[sender isKindOfClass:[PNView class]]") || !controller)
        return;
    // At a volume of 0.6, a press stores 0.6 and sets 0, and the next press brings back 0.6. If
    // the volume was 0 from the start, nothing is stored and the press sets 1.
    if (controller->volume() > 0) {
        _unmutedVolume = controller->volume();
        controller->setVolume(0);
    } else {
        controller->setVolume(_unmutedVolume.value_or(1));
    }
}
