#pragma once

#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/media/assets/TLMediaSelectionGroup.h"

/// The wishes by which sound and subtitles are chosen. Without any, that is the asset's own sound and only the
/// subtitles that it forces.
struct MediaSelectionCriteria {
    static MediaSelectionCriteria ofUser();

    std::shared_ptr<TLMediaSelectionOption> chooseSound(const TLMediaSelectionGroup& group) const;
    /// `sound` is what plays, or null.
    std::shared_ptr<TLMediaSelectionOption> chooseSubtitles(const TLMediaSelectionGroup& group,
                                                            const TLMediaSelectionOption* sound) const;

    /// Best first.
    std::vector<std::string> languages;
    std::vector<std::string> subtitleLanguages;
    SUCaptionAppearanceDisplayType displayType = SUCaptionAppearanceDisplayType::ForcedOnly;
    bool prefersAccessibleCaptions = false;
    bool prefersAudioDescriptions = false;
};
