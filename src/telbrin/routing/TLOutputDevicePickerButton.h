#pragma once

#include "platform/toolkit/controls/PNButton.h"

inline constexpr std::string_view TLExternalPlaybackImageName = "ExternalPlaybackTemplate";

/// The button that opens the device menu. Its glyph is blue while a device is picked.
///
/// Key: "externalOutputDevicePicked". Main thread.
class TLOutputDevicePickerButton final : public PNButton {
    PN_OBJECT(TLOutputDevicePickerButton, PNButton);

public:
    using PNButton::PNButton;

    bool externalOutputDevicePicked() const { return _externalOutputDevicePicked; }
    void setExternalOutputDevicePicked(bool picked);

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool _externalOutputDevicePicked = false;
};
