/*
 * Forwards questions about external playback to the player, with plain defaults when there is
 * none, and keeps the player and the output context controller on one context. A context can
 * travel either way between the two, and two observers carry it. A pending flag allows the way
 * from the controller to the player only until the player's context is followed for the first
 * time.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/playback/TLPlayer.h"
#include "telbrin/routing/TLOutputContextController.h"

void TLPlayerController::declareOutputKeys(PNKeys<Self>& keys) {
    keys.add("allowsExternalPlayback", &Self::allowsExternalPlayback, &Self::setAllowsExternalPlayback)
        .dependsOn("player.allowsExternalPlayback");
    keys.add("externalPlaybackActive", &Self::isExternalPlaybackActive).dependsOn("player.externalPlaybackActive");
    keys.add("externalPlaybackType", &Self::externalPlaybackType).dependsOn("player.externalPlaybackActive");
    keys.add("playingOnSecondScreen", &Self::isPlayingOnSecondScreen);
    // Both spellings lead to one getter, so key paths may use either.
    for (const char* spelling : {"playingOnExternalScreen", "isPlayingOnExternalScreen"})
        keys.add(spelling, &Self::isPlayingOnExternalScreen)
            .dependsOn("externalPlaybackActive", "playingOnSecondScreen");
    // The paths start at the controller's key, so the name is also announced when the controller
    // itself is replaced.
    keys.add("externalPlaybackBeamcastDeviceLocalizedName", &Self::externalPlaybackBeamcastDeviceLocalizedName)
        .dependsOn("outputContextController.outputDevice", "outputContextController.outputDeviceName");
    keys.add("outputContext", &Self::outputContext).dependsOn("player.outputContext");
    keys.add("outputContextController", &Self::outputContextController);

    keys.add("allowsPictureInPicturePlayback", &Self::allowsPictureInPicturePlayback);
    keys.add("pictureInPictureActive", &Self::isPictureInPictureActive);
    keys.add("canTogglePictureInPicture", &Self::canTogglePictureInPicture);
    keys.action("togglePictureInPicture:", &Self::togglePictureInPicture);
}

bool TLPlayerController::allowsExternalPlayback() const {
    return _player && _player->allowsExternalPlayback();
}

void TLPlayerController::setAllowsExternalPlayback(bool allows) {
    // Without a player the value is dropped, not kept for a later one.
    if (_player)
        _player->setAllowsExternalPlayback(allows);
}

bool TLPlayerController::isExternalPlaybackActive() const {
    return _player && _player->isExternalPlaybackActive();
}

TLPlayerControllerExternalPlaybackType TLPlayerController::externalPlaybackType() const {
    using enum TLPlayerControllerExternalPlaybackType;
    return isExternalPlaybackActive() ? Beamcast : None;
}

std::string TLPlayerController::externalPlaybackBeamcastDeviceLocalizedName() const {
    // A missing controller and a device without a name both give an empty string.
    return _output.controller ? _output.controller->outputDeviceName().value_or("") : "";
}

std::shared_ptr<TLOutputContext> TLPlayerController::outputContext() const {
    return _player ? _player->outputContext() : nullptr;
}

// The player and the context controller are kept on one context. Whichever has one first settles it, and from then
// on the player's counts.
void TLPlayerController::startOutputContext() {
    // A context the player already has is adopted at once. Otherwise a new controller waits to
    // offer its own, and with no player nothing is pending. The observers are added after this
    // first setup.
    if (outputContext())
        followPlayerOutputContext();
    else if (_player)
        _output = {.controller = PNMake<TLOutputContextController>(), .isHandOverPending = true};
    _observations += observe("outputContextController.outputContext", [this] { offerOutputContextToPlayer(); });
    // An offer comes back through this observer: setting the player's context changes this key,
    // and followPlayerOutputContext then ends the hand-over.
    _observations += observe("outputContext", [this] { followPlayerOutputContext(); });
}

void TLPlayerController::followPlayerOutputContext() {
    // Cleared before the context is checked, so the controller stops offering even if the player
    // has none.
    _output.isHandOverPending = false;
    const auto context = outputContext();
    // The controller is replaced only when its context differs. After a successful offer both hold
    // the same one, and the controller and its observers' state stay.
    if (context && (!_output.controller || _output.controller->outputContext() != context))
        assign("outputContextController", _output.controller, PNMake<TLOutputContextController>(context));
}

void TLPlayerController::offerOutputContextToPlayer() {
    // startOutputContext sets the flag together with a controller, which is why the controller is
    // used below without a check.
    if (!_output.isHandOverPending || !_player)
        return;
    // The controller may have no context yet; the flag then stays set and the next change of its
    // context tries again.
    if (const auto context = _output.controller->outputContext())
        _player->setOutputContext(context);
}
