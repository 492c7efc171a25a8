// The controls that both generations have, and how they are bound.

#include "platform/graphics/PNImageNames.h"
#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNFormat.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/strip/shared/TLStripExpandButton.h"
#include "telbrin/strip/shared/TLStripHostScrubber.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

constexpr double separatorWidth = 2;

} // namespace

void TLStripHostScrubber::bindObject(std::shared_ptr<PNObject> object, std::string_view binding,
                                     std::string_view keyPath, PNBindingOptions options) {
    // The path starts at this view, not at the model, so a binding outlasts a change of model. The
    // reference is weak because the view owns the list.
    _bindings.add({std::move(object), std::string(binding), PNWeak(this), std::string(keyPath), std::move(options)});
}

void TLStripHostScrubber::bindToModel(std::shared_ptr<PNObject> object, std::string_view binding,
                                      PNBindingOptions options) {
    // Used for objects that hold the model itself, such as the scrubber controller, the time
    // resolver and a skip button's target.
    _bindings.add({.observer = std::move(object),
                   .binding = std::string(binding),
                   .observable = PNWeak(this),
                   .keyPath = "playerController",
                   .options = std::move(options),
                   .setToNilWhenUnbinding = true});
}

void TLStripHostScrubber::addRow(const std::shared_ptr<PNView>& row) {
    _containerView->addSubview(row);
    // Priority 999 lets the right edge give way before the required constraints do. A row that
    // needs 200 in a container of 150 keeps its left edge and runs 50 past the right.
    PNLayoutConstraint::activate({row->leftAnchor() == _containerView->leftAnchor(),
                                  (row->rightAnchor() == _containerView->rightAnchor())->withPriority(999),
                                  row->topAnchor() == _containerView->topAnchor(),
                                  row->bottomAnchor() == _containerView->bottomAnchor()});
}

// Makes a new button at each call, since a row and the collapsed form may each need one.
std::shared_ptr<PNButton> TLStripHostScrubber::makePlayButton() {
    auto button = makeTransportButton(PNImage::imageNamed(PNImageNameKeyrailPlayTemplate));
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setAlternateImage(PNImage::imageNamed(PNImageNameKeyrailPauseTemplate));
    // The bound "playing" value selects the image: play when off, the alternate pause image when
    // on.
    button->setButtonType(PNButtonType::Toggle);
    button->setAccessibilityLabel(TLLocalizedString("play/pause"));
    bindObject(button, PNEnabledBinding, "playerController.canTogglePlayback");
    bindObject(button, PNValueBinding, "playerController.playing");
    return button;
}

std::shared_ptr<PNButton> TLStripHostScrubber::makeBack30SecondsButton() {
    // The image, the label's number and the action each say thirty seconds and have to change
    // together. The number is filled in after translation, so a translated text must keep its %d.
    auto button = makeSkipButton(PNImageNameKeyrailSkipBack30SecondsTemplate,
                                 PNFormat(TLLocalizedString("skip back %d seconds"), 30), "skipBackwardThirtySeconds:");
    bindObject(button, PNEnabledBinding, "timeResolver.thirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges");
    return button;
}

std::shared_ptr<PNButton> TLStripHostScrubber::makeSkipAheadButton() {
    auto button = makeSkipButton(PNImageNameKeyrailSkipAheadTemplate,
                                 TLLocalizedString("skip forward to live broadcast"), "gotoEndOfSeekableRanges:");
    // Negated: at the end of the seekable ranges there is nothing to skip to, and the button is
    // disabled.
    bindObject(button, PNEnabledBinding, "timeResolver.currentTimeAtEndOfSeekableTimeRanges",
               PNBindingOptions::negated());
    return button;
}

std::shared_ptr<PNButton> TLStripHostScrubber::makeSkipButton(std::string_view imageName, std::string label,
                                                              std::string action) {
    auto button = makeTransportButton(PNImage::imageNamed(imageName));
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setAccessibilityLabel(std::move(label));
    // The model is the target, so a click goes straight to it and the target changes with the
    // model. The action must name a method that the model has.
    bindToModel(button, PNTargetBinding, {.selectorName = std::move(action)});
    return button;
}

std::shared_ptr<PNButton> TLStripHostScrubber::makeExpandButton() {
    const auto image = TLImageNamed("ExpandScrubberKeyrailTemplate");
    std::shared_ptr<PNButton> button;
    // A plain button takes no bindings, which agrees with `neededResolverUse` asking for no
    // playhead resolver in this case.
    if (_miniScrubber.isDisabled) {
        button = PNButton::buttonWithImage(image);
    } else {
        // Kept under its own type as well, because the observation below calls `setCurrentValue`,
        // which `PNButton` does not declare.
        const auto playheadButton = makePlayheadButton(image);
        button = playheadButton;
        bindObject(button, PNMinValueBinding, "playerController.minTime");
        bindObject(button, PNMaxValueBinding, "playerController.maxTime");
        bindObject(button, "currentValue", "timeResolver.targetTime");
        // The button clamps a time as it comes, so one that came before its duration has to be given again.
        _playheadRangeObservation = observe(*button, PNMaxValueBinding, [this, target = playheadButton.get()] {
            // Say the time 40 arrives while the range is still 0 to 0: it is held at 0. When the
            // maximum becomes 100, the resolver's 40 is set again and the playhead stands at 0.4.
            // The resolver is null while nothing needs it.
            if (_timeResolver)
                target->setCurrentValue(_timeResolver->targetTime());
        });
    }
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setAccessibilityLabel(TLLocalizedString("KEYRAIL_EXPAND_SCRUBBER_ACCESSIBILITY_LABEL"));
    // The click comes to this view, not to the model; the generation's traits name the action it
    // must answer.
    button->setTarget(this);
    button->setAction(std::string(_traits.expandAction));
    return button;
}

std::shared_ptr<PNView> TLStripHostScrubber::makeSeparatorView() const {
    auto separator = TLMakeView();
    separator->layer()->setBackgroundColor(_traits.separatorColor);
    // Both dimensions are fixed here, so a row has just to position the separator.
    PNLayoutConstraint::activate(
        {separator->widthAnchor() == separatorWidth, separator->heightAnchor() == PNKeyrailWindow::height});
    return separator;
}
