#pragma once

#include <string_view>

inline constexpr std::string_view PNAppearanceNameLight = "PNAppearanceNameLight";
inline constexpr std::string_view PNAppearanceNameDark = "PNAppearanceNameDark";
/// Light controls on a dark, blurred backdrop.
inline constexpr std::string_view PNAppearanceNameVibrantDark = "PNAppearanceNameVibrantDark";
/// The control strip's: light controls on black.
inline constexpr std::string_view PNAppearanceNameDockrow = "PNAppearanceNameDockrow";

/// The look that a view and its subviews take on. Windows are dark unless told otherwise, as suits pictures.
class PNAppearance {
public:
    constexpr PNAppearance() = default;

    /// An unknown name gives the dark appearance.
    static constexpr PNAppearance named(std::string_view name) {
        for (const auto known : {PNAppearanceNameLight, PNAppearanceNameVibrantDark, PNAppearanceNameDockrow})
            if (name == known)
                return PNAppearance(known);
        return {};
    }

    constexpr std::string_view name() const { return _name; }
    constexpr bool isDark() const { return _name != PNAppearanceNameLight; }
    bool operator==(const PNAppearance&) const = default;

private:
    constexpr explicit PNAppearance(std::string_view name) : _name(name) {}

    std::string_view _name = PNAppearanceNameDark;
};
