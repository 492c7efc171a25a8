#pragma once

#include <string>

/// Whether what is drawn stands on a light or on a dark ground.
enum class DWColorScheme { Light, Dark };

/// An sRGB colour with components from 0 to 1, not premultiplied. The default one is clear.
///
/// A *semantic* colour, such as `labelColor`, has one value for each colour scheme. Contexts and layers pick the
/// right one when they draw; the component accessors give the light one.
class PNColor {
public:
    constexpr PNColor() = default;
    constexpr PNColor(double red, double green, double blue, double alpha = 1)
        : _light{red, green, blue, alpha}, _dark(_light) {}

    static constexpr PNColor colorWithWhite(double white, double alpha = 1) { return {white, white, white, alpha}; }
    static constexpr PNColor semantic(PNColor light, const PNColor& dark) {
        light._dark = dark._dark;
        return light;
    }

    static constexpr PNColor clearColor() { return {}; }
    static constexpr PNColor blackColor() { return colorWithWhite(0); }
    static constexpr PNColor darkGrayColor() { return colorWithWhite(1.0 / 3); }
    static constexpr PNColor grayColor() { return colorWithWhite(0.5); }
    static constexpr PNColor whiteColor() { return colorWithWhite(1); }
    static constexpr PNColor redColor() { return {1, 0, 0}; }

    static constexpr PNColor labelColor() { return ink(0.87, 0.95); }
    static constexpr PNColor secondaryLabelColor() { return ink(0.58, 0.75); }
    static constexpr PNColor controlTextColor() { return labelColor(); }
    static constexpr PNColor separatorColor() { return ink(0.12, 0.16); }
    static constexpr PNColor selectedMenuItemTextColor() { return whiteColor(); }
    static constexpr PNColor windowBackgroundColor() { return semantic(colorWithWhite(0.94), colorWithWhite(0.16)); }
    static constexpr PNColor controlColor() { return semantic(whiteColor(), colorWithWhite(1, 0.22)); }
    static constexpr PNColor accentColor() { return semantic({0.13, 0.45, 0.87}, {0.22, 0.53, 0.94}); }
    static constexpr PNColor keyboardFocusIndicatorColor() { return semantic({0.2, 0.5, 0.92}, {0.38, 0.66, 1}); }
    static constexpr PNColor systemGrayColor() { return {0.56, 0.56, 0.58}; }
    static constexpr PNColor systemBlueColor() { return {0.16, 0.56, 0.98}; }
    static constexpr PNColor systemRedColor() { return {0.95, 0.25, 0.22}; }
    static constexpr PNColor systemYellowColor() { return {0.98, 0.79, 0.12}; }

    constexpr double red() const { return _light.red; }
    constexpr double green() const { return _light.green; }
    constexpr double blue() const { return _light.blue; }
    constexpr double alpha() const { return _light.alpha; }

    /// The plain colour that this one is in a scheme.
    constexpr PNColor resolved(DWColorScheme scheme) const {
        const Components& value = scheme == DWColorScheme::Dark ? _dark : _light;
        return {value.red, value.green, value.blue, value.alpha};
    }
    PNColor colorWithAlphaComponent(double alpha) const;
    /// This colour at fraction 0, `other` at 1. A clear colour lends no hue to the blend.
    PNColor blendedColor(double fraction, const PNColor& other) const;

    bool operator==(const PNColor&) const = default;
    std::string description() const;

private:
    struct Components {
        bool operator==(const Components&) const = default;

        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;
    };

    /// Black on a light ground, white on a dark one.
    static constexpr PNColor ink(double lightAlpha, double darkAlpha) {
        return semantic(colorWithWhite(0, lightAlpha), colorWithWhite(1, darkAlpha));
    }

    Components _light;
    Components _dark;
};
