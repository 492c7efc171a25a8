/*
 * Registers the adapter's properties under the key names of the Keyrail recording generation, so
 * that the names come from one table and not from literals here.
 */
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsController.h"

void TLKeyrailRecordingControlsController::declareKeys(PNKeys<Self>& keys) {
    const TLStripRecordingGeneration& names = TLKeyrailRecordingGeneration();
    // The host is registered with a setter, the lists and selections below with a getter alone. A
    // selection is changed through selectKeyrailInputSourceItem instead.
    keys.add(names.externalModelKey, &Self::externalKeyrailRecordingControlsController,
             &Self::setExternalKeyrailRecordingControlsController);
    keys.add(names.video.itemsKey, &Self::videoKeyrailInputSourceItems);
    keys.add(names.audio.itemsKey, &Self::audioKeyrailInputSourceItems);
    keys.add(names.screen.itemsKey, &Self::screenKeyrailInputSourceItems);
    keys.add(names.video.selectedKey, &Self::selectedVideoKeyrailInputSourceItem);
    keys.add(names.audio.selectedKey, &Self::selectedAudioKeyrailInputSourceItem);
    keys.add(names.screen.selectedKey, &Self::selectedScreenKeyrailInputSourceItem);
    relayKeys(keys, names);
}
