/*
 * Derives the look of a button and the effect of a press from the list of microphones and the
 * selected one. soundOf() sorts a source into no sound, built-in or external, and the glyph, the
 * chevron and the choice made by a press rest on that. Bindings set up in loadView() carry changes
 * of the declared keys to the button. A press opens the popover if there is an external source,
 * and otherwise selects one of the other two kinds in the model.
 */
#include "telbrin/strip/shared/TLStripMicrophoneButtonViewController.h"

#include "platform/graphics/PNImageNames.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"

#include <algorithm>

namespace {

enum class Sound { None, BuiltIn, External };

// A null source counts as no sound, so a missing selection gets the mute glyph.
Sound soundOf(const TLStripSource& source) {
    if (!source || source->isNoAudioItem())
        return Sound::None;
    return source->isBuiltIn() ? Sound::BuiltIn : Sound::External;
}

TLStripSource firstWithSound(const TLStripSources& sources, Sound sound) {
    for (const TLStripSource& source : sources.items)
        if (soundOf(source) == sound)
            return source;
    return nullptr;
}

bool selectionEquals(const TLStripSources& sources, const TLStripSource& source) {
    return sources.selected && source && sources.selected->isEqual(*source);
}

} // namespace

void TLStripMicrophoneButtonViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("showsImage", &Self::showsImage).dependsOn("sources", "selectedSources");
    // The image, title and width follow the sources and the selection by way of "showsImage".
    keys.add("image", &Self::image).dependsOn("showsImage");
    keys.add("title", &Self::title).dependsOn("showsImage");
    keys.add("width", &Self::width).dependsOn("showsImage");
    keys.add("enabled", &Self::isEnabled).dependsOn("sources", inModel("recording"));
    keys.add("hasChevron", &Self::hasChevron).dependsOn("sources");
    keys.action("actionButton:", &Self::actionButton);
}

// False only if the selection is in the list and is neither its first built-in source nor its
// first one without sound. A selection that is null or not listed gives true.
bool TLStripMicrophoneButtonViewController::showsImage() const {
    const TLStripSources sources = microphones();
    const auto isSelected = [&](const TLStripSource& source) { return selectionEquals(sources, source); };
    return std::none_of(sources.items.begin(), sources.items.end(), isSelected) ||
           isSelected(firstWithSound(sources, Sound::BuiltIn)) || isSelected(firstWithSound(sources, Sound::None));
}

std::shared_ptr<PNImage> TLStripMicrophoneButtonViewController::image() const {
    const Sound sound = soundOf(microphones().selected);
    if (!showsImage() || sound == Sound::External)
        return nullptr;
    return TLImageNamed(sound == Sound::BuiltIn ? PNImageNameKeyrailAudioInputTemplate
                                                : PNImageNameKeyrailAudioInputMuteTemplate);
}

std::optional<std::string> TLStripMicrophoneButtonViewController::title() const {
    // When showsImage() is false, a listed source equals the selection, so the selection cannot be
    // null here.
    return showsImage() ? std::nullopt : microphones().selected->title();
}

bool TLStripMicrophoneButtonViewController::hasChevron() const {
    return firstWithSound(microphones(), Sound::External) != nullptr;
}

void TLStripMicrophoneButtonViewController::loadView() {
    const auto button = PNButton::buttonWithTitle("", this, "actionButton:");
    button->setAccessibilityLabel(TLLocalizedString("microphone"));
    // The binding replaces the 0 with 72 or 144 before the constraint becomes active.
    const auto widthConstraint = button->widthAnchor() == 0;
    bindObject(widthConstraint, "constant", "width");
    widthConstraint->setActive(true);
    bindObject(button, PNEnabledBinding, "enabled");
    bindObject(button, PNTitleBinding, "title");
    bindObject(button, PNImageBinding, "image");
    bindObject(button, "showsDisclosureChevron", "hasChevron");
    setView(button);
}

void TLStripMicrophoneButtonViewController::actionButton() {
    if (hasChevron())
        return presentPopover();
    const TLStripSources sources = microphones();
    const TLStripSource builtIn = firstWithSound(sources, Sound::BuiltIn);
    const TLStripSource silence = firstWithSound(sources, Sound::None);
    // Switches to no sound only from the built-in microphone; any other selection leads to the
    // built-in one. Nothing happens if the list lacks either of the two.
    if (const Model model = captureController(); builtIn && silence)
        _generation.select(model.get(), selectionEquals(sources, builtIn) ? silence : builtIn);
}
