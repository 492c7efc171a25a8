/*
 * Builds the two volume controls and binds them to the controller that is passed in. The button
 * takes a full key path, while the row of three joins its path from an owner key and a volume key,
 * and sends its two button actions to that same owner.
 */
#include "telbrin/controls/widgets/TLVolumeControls.h"

#include "platform/graphics/PNImageNames.h"
#include "platform/toolkit/controls/PNSlider.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/controls/container/TLControlsViewController.h"
#include "telbrin/controls/widgets/TLGlyphButton.h"

std::shared_ptr<TLVolumeButton> TLMakeVolumeButton(TLControlsViewController& set, std::string_view volumeKeyPath) {
    auto button = TLMakeGlyphButton<TLVolumeButton>("mute/unmute", {});
    button->setTarget(&set);
    button->setAction("volumeButtonPressed:");
    button->setControlsViewController(PNWeak(&set));
    // The same key path is bound twice: here it picks the glyph, and below it feeds the slider and
    // takes its changes back.
    set.bindObject(button, PNImageBinding, volumeKeyPath,
                   {.transformer = PNValueTransformer::shared<TLVolumeImageValueTransformer>()});
    set.bindObject(button, "volume", volumeKeyPath);
    return button;
}

std::shared_ptr<TLScrollSliderView> TLMakeVolumeControl(TLControlsViewController& set, const TLVolumeNames& names) {
    const auto mute = TLMakeGlyphButton("mute", {PNImageNameAudioOutputVolumeLowTemplate});
    const auto fullVolume = TLMakeGlyphButton("full volume", {PNImageNameAudioOutputVolumeHighTemplate});
    const auto slider = TLMakeView<PNSlider>();
    slider->setAccessibilityLabel(TLLocalizedString("volume"));
    slider->setControlSize(PNControlSize::Small);
    set.bindObject(mute, PNTargetBinding, names.ownerKey, {.selectorName = names.muteAction});
    // An owner key "player" and a volume key "volume" give the path "player.volume".
    set.bindObject(slider, PNValueBinding, names.ownerKey + "." + names.volumeKey);
    set.bindObject(fullVolume, PNTargetBinding, names.ownerKey, {.selectorName = names.fullVolumeAction});

    const auto row = PNStackView::stackViewWithViews({mute, slider, fullVolume});
    row->setSpacing(5);
    row->setCustomSpacing(-3, *mute);

    auto control = TLMakeView<TLScrollSliderView>();
    control->setSlider(slider);
    TLAddFillingSubview(*control, row);
    // The width of 97 is only a wish, so a tight layout can squeeze the control, but not below the
    // required 77.
    PNLayoutConstraint::activate({control->widthAnchor() >= 77, (control->widthAnchor() == 97)->withPriority(499)});
    return control;
}

// Relies on the row being the control's first subview, as TLMakeVolumeControl() adds it; the cast
// does not check.
PNView::Views controlsOfVolumeControl(const TLScrollSliderView& volumeControl) {
    return static_cast<const PNStackView&>(*volumeControl.subviews().front()).arrangedSubviews();
}
