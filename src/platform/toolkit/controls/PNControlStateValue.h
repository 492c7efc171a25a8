#pragma once

/// Whether a button is switched on, or a menu item ticked.
enum class PNControlStateValue { Off = 0, On = 1 };

constexpr PNControlStateValue PNControlStateFromBool(bool isOn) {
    return isOn ? PNControlStateValue::On : PNControlStateValue::Off;
}
