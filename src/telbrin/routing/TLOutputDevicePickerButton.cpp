/*
 * Swaps the glyph only when the picked flag really changes, so setting the same value again builds
 * no image; key and setter share one name, so observers and bindings agree.
 */
#include "telbrin/routing/TLOutputDevicePickerButton.h"

#include "telbrin/utilities/TLImageAdditions.h"

void TLOutputDevicePickerButton::declareKeys(PNKeys<Self>& keys) {
    keys.add("externalOutputDevicePicked", &Self::externalOutputDevicePicked, &Self::setExternalOutputDevicePicked);
}

void TLOutputDevicePickerButton::setExternalOutputDevicePicked(bool picked) {
    if (assignIfChanged("externalOutputDevicePicked", _externalOutputDevicePicked, picked))
        setImage(picked ? TLImageNamed(TLExternalPlaybackImageName, PNColor::systemBlueColor())
                        : TLImageNamed(TLExternalPlaybackImageName));
}
