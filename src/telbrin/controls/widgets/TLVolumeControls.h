#pragma once

#include "telbrin/controls/widgets/TLScrollSliderView.h"
#include "telbrin/controls/widgets/TLVolumeButton.h"

// The two forms in which playback and capture sets offer a volume from 0 to 1. Each comes bound through `set`, for
// constraints to place. Main thread.

/// A mute button with a pop-up slider. Its action "volumeButtonPressed:" goes to the set.
std::shared_ptr<TLVolumeButton> TLMakeVolumeButton(TLControlsViewController& set, std::string_view volumeKeyPath);

/// The set's key for the object that has the volume, and that object's key and actions.
struct TLVolumeNames {
    std::string ownerKey;
    std::string volumeKey;
    std::string muteAction;
    std::string fullVolumeAction;
};

/// A volume slider between a mute button and a full-volume button.
std::shared_ptr<TLScrollSliderView> TLMakeVolumeControl(TLControlsViewController& set, const TLVolumeNames& names);
/// Those three, in that order.
PNView::Views controlsOfVolumeControl(const TLScrollSliderView& volumeControl);
