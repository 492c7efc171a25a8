#pragma once

#include <string>
#include <string_view>
#include <vector>

// Posted with no sender: on the thread that changed a setting, or on the main thread when another process did.
inline constexpr std::string_view kSUCaptionAppearanceSettingsChangedNotification =
    "kSUCaptionAppearanceSettingsChangedNotification";
inline constexpr std::string_view kSUAudibleMediaSettingsChangedNotification =
    "kSUAudibleMediaSettingsChangedNotification";

enum class SUCaptionAppearanceDisplayType {
    /// Only the subtitles that the content forces.
    ForcedOnly = 0,
    /// Subtitles when the sound is not in one of the user's languages.
    Automatic = 1,
    AlwaysOn = 2,
};

/// The user's wishes for subtitles and described video, shared by every application. Any thread. A setter that
/// changes nothing does not notify.
class SUCaptionAppearance {
public:
    /// `Automatic` until the user chooses.
    static SUCaptionAppearanceDisplayType displayType();
    static void setDisplayType(SUCaptionAppearanceDisplayType type);

    /// The subtitle languages that the user has chosen, the latest first, as canonical tags.
    static std::vector<std::string> selectedLanguages();
    static void addSelectedLanguage(std::string_view language);

    /// Whether captions for the deaf and hard of hearing come before plain subtitles.
    static bool prefersAccessibleCaptions();

    /// Whether a sound track that describes the picture comes first. A change to it posts the audible media
    /// notification.
    static bool prefersAudioDescriptions();
};
