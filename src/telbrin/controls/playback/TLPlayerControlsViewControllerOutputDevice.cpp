/*
 * Connects a control set's external playback button to a menu of output devices.
 * followOutputContext keeps the menu controller in step with the player controller's output
 * context, and the button's hidden state is worked out from that menu controller, the player and
 * the slow motion range. A press then opens the menu beside the button's image. The menu
 * controller is replaced through assign under its key, on which the button's visibility depends.
 */
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/routing/TLOutputDeviceMenuController.h"

void TLPlayerControlsViewController::declareOutputDeviceKeys(PNKeys<Self>& keys) {
    keys.add("outputDeviceMenuController", &Self::outputDeviceMenuController);
    // These paths cover what the getter reads. A condition added to the getter needs its path here
    // too, or the button keeps its old state when that condition changes.
    keys.add("externalPlaybackButtonHidden", &Self::externalPlaybackButtonHidden)
        .dependsOn("playerController.allowsExternalPlayback", "playerController.compatibleWithBeamcastVideo",
                   "outputDeviceMenuController.externalOutputDeviceAvailable", "playerView.slowMotionTimeRange");
    keys.action("externalPlaybackButtonPressed:", &Self::externalPlaybackButtonPressed);
}

// A set that is detached for a moment keeps its menu; one whose player has no context left offers none, since a choice
// in it would move nothing that plays.
void TLPlayerControlsViewController::followOutputContext() {
    const auto controller = playerController();
    const auto context = controller ? controller->outputContext() : nullptr;
    // Repeated calls with an unchanged context keep the present menu controller; a new one is made
    // just for a different context.
    if (context && (!_outputDeviceMenuController || _outputDeviceMenuController->outputContext() != context))
        assign("outputDeviceMenuController", _outputDeviceMenuController,
               PNMake<TLOutputDeviceMenuController>(context));
    else if (controller && !context && _outputDeviceMenuController)
        assign("outputDeviceMenuController", _outputDeviceMenuController, nullptr);
}

bool TLPlayerControlsViewController::externalPlaybackButtonHidden() const {
    const auto controller = playerController();
    const bool canBeSent = controller && controller->allowsExternalPlayback() &&
                           controller->isCompatibleWithBeamcastVideo() && !slowMotionTimeRange().isValid();
    return !(canBeSent && _outputDeviceMenuController &&
             _outputDeviceMenuController->isExternalOutputDeviceAvailable());
}

void TLPlayerControlsViewController::externalPlaybackButtonPressed(PNObject* sender) {
    const auto* button = dynamic_cast<PNButton*>(sender);
    // A sender that is no button, or that sits in no window, opens nothing. The window matters
    // because the menu's rect is converted to screen coordinates.
    if (PNParameterAssert(button, "[sender isKindOfClass:[PNButton class]]") &&
        PNParameterAssert(button->window(), "[sender window]") && _outputDeviceMenuController)
        _outputDeviceMenuController->showMenuForRect(outputDeviceMenuRect(*button), PNAppearanceNameVibrantDark, false);
}

DWRect TLPlayerControlsViewController::outputDeviceMenuRect(const PNButton& button) const {
    return button.convertRectToScreen(button.cell()->imageRectForBounds(button.bounds())).offsetBy(0, -4);
}
