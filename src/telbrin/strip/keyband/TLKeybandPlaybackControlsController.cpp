/*
 * Publishes the adapter's properties under the Keyband key names and picks the model that the
 * controls work with. A host that is already a `TLPlayerController` is used directly, and another
 * one is wrapped in an adapter.
 */
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsController.h"

#include "telbrin/playback/TLPlayerController.h"

void TLKeybandPlaybackControlsController::declareKeys(PNKeys<Self>& keys) {
    const TLStripGeneration& names = TLKeybandGeneration;
    // Options without a setter here are read-only through their keys; just the host and the two
    // current options can be set.
    keys.add(names.externalModelKey, &Self::externalKeybandPlaybackControlsController,
             &Self::setExternalKeybandPlaybackControlsController);
    keys.add(names.canBeginScrubbingKey, &Self::canBeginKeybandScrubbing);
    keys.add(names.hasMediaSelectionOptionsKey, &Self::hasKeybandMediaSelectionOptions);
    keys.add(names.audio.hasOptions, &Self::hasAudioKeybandMediaSelectionOptions);
    keys.add(names.audio.options, &Self::audioKeybandMediaSelectionOptions);
    keys.add(names.audio.currentOption, &Self::currentAudioKeybandMediaSelectionOption,
             &Self::setCurrentAudioKeybandMediaSelectionOption);
    keys.add(names.legible.hasOptions, &Self::hasLegibleKeybandMediaSelectionOptions);
    keys.add(names.legible.options, &Self::legibleKeybandMediaSelectionOptions);
    keys.add(names.legible.currentOption, &Self::currentLegibleKeybandMediaSelectionOption,
             &Self::setCurrentLegibleKeybandMediaSelectionOption);
    relayKeys(keys, names);
}

std::shared_ptr<TLKeybandModel> TLKeybandPlaybackControlsController::modelFor(const std::shared_ptr<Host>& host) {
    // For a null host the cast gives null too, so this returns null and no adapter is made.
    if (auto controller = std::dynamic_pointer_cast<TLPlayerController>(host); controller || !host)
        return controller;
    // Each call makes a new adapter, which holds the host weakly, so the caller must keep the host
    // alive.
    auto adapter = PNMake<Self>();
    adapter->setExternalKeybandPlaybackControlsController(host);
    return adapter;
}

void TLKeybandPlaybackControlsController::setPlaying(bool playing) {
    // Lives until the end of the function, so the change it announces spans the base's call.
    auto change = changing("playing");
    Base::setPlaying(playing);
}
