/*
 * Publishes the recording adapter's properties under the key names of the Keyband generation. The
 * external model can be read and set by key, while the item lists and selected items can only be
 * read.
 */
#include "telbrin/strip/keyband/TLKeybandRecordingControlsController.h"

void TLKeybandRecordingControlsController::declareKeys(PNKeys<Self>& keys) {
    // The setter in the header takes externalModelKey from this same table, so both use one name.
    const TLStripRecordingGeneration& names = TLKeybandRecordingGeneration();
    keys.add(names.externalModelKey, &Self::externalKeybandRecordingControlsController,
             &Self::setExternalKeybandRecordingControlsController);
    keys.add(names.video.itemsKey, &Self::videoKeybandInputSourceItems);
    keys.add(names.audio.itemsKey, &Self::audioKeybandInputSourceItems);
    keys.add(names.screen.itemsKey, &Self::screenKeybandInputSourceItems);
    keys.add(names.video.selectedKey, &Self::selectedVideoKeybandInputSourceItem);
    keys.add(names.audio.selectedKey, &Self::selectedAudioKeybandInputSourceItem);
    keys.add(names.screen.selectedKey, &Self::selectedScreenKeybandInputSourceItem);
    relayKeys(keys, names);
}
