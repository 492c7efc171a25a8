/*
 * Registers the picker's keys and button action, and passes a chosen source on to the delegate as
 * a Keyband item.
 */
#include "telbrin/strip/keyband/TLKeybandCaptureInputSourceSelectionViewController.h"

void TLKeybandCaptureInputSourceSelectionViewController::declareKeys(PNKeys<Self>& keys) {
    followSources(keys, TLKeybandRecordingGeneration());
    keys.action(TLKeybandRecordingGeneration().sourceButtonAction, &Self::sourceButtonPressed);
}

bool TLKeybandCaptureInputSourceSelectionViewController::didSelect(const TLStripSource& source) {
    const auto item = std::dynamic_pointer_cast<TLKeybandCaptureInputSourceItem>(source);
    if (const auto listener = delegate(); listener && item)
        listener->didSelectKeybandCaptureInputSourceItem(*this, item);
    // Tells whether the source was a Keyband item, not whether a delegate heard of it; a null
    // source gives false.
    return item != nullptr;
}
