/*
 * Stores the controller and tells subclasses of a change through a hook.
 */
#include "telbrin/trim/TLTrackView.h"

#include "telbrin/playback/TLPlayerController.h"

void TLTrackView::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
}

void TLTrackView::setPlayerController(const std::shared_ptr<TLPlayerController>& controller) {
    if (controller == playerController())
        return;
    assign("playerController", _playerController, controller);
    // Comes after the assignment, so that an override finds the new controller in place.
    playerControllerDidChange();
}
