/*
 * Drives a button that toggles the subtitles of the player controller. The option for a tap is
 * worked out anew from the model's list, its current option and the one remembered from the last
 * tap; the tap and the button's lit state both use that result. An observation made on loading the
 * view refreshes the button when the result changes. With no option to switch to, or on a long
 * press, the delegate is asked to present the list.
 */
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionButtonViewController.h"

#include "platform/toolkit/PNPressGestureRecognizer.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"

namespace {

using OptionType = TLKeyrailMediaSelectionOptionType;

constexpr double longPressDuration = 0.25;

} // namespace

void TLKeyrailMediaSelectionButtonViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    // Computed, so changes are announced through the two model keys it is derived from. A change
    // of _previousOption alone announces nothing.
    keys.add("keyrailMediaSelectionOptionForToggling", &Self::keyrailMediaSelectionOptionForToggling)
        .dependsOn("playerController.legibleKeyrailMediaSelectionOptions",
                   "playerController.currentLegibleKeyrailMediaSelectionOption");
    keys.action("actionMediaSelectionButtonTapped:", &Self::actionMediaSelectionButtonTapped);
    keys.action("actionMediaSelectionButtonPressAndHold:", &Self::actionMediaSelectionButtonPressAndHold);
}

TLKeyrailOption TLKeyrailMediaSelectionButtonViewController::keyrailMediaSelectionOptionForToggling() const {
    if (!_playerController)
        return nullptr;
    TLKeyrailOption off, automatic, previous;
    for (const TLKeyrailOption& option : _playerController->legibleKeyrailMediaSelectionOptions()) {
        if (!option)
            continue;
        // An Off option is not taken as the previous one, or a tap on Off would choose Off again.
        if (option->type() == OptionType::Off)
            off = option;
        else if (_previousOption && option->isEqual(*_previousOption))
            previous = option;
        // Not an else: Auto may also be the previous option.
        if (option->type() == OptionType::Auto)
            automatic = option;
    }
    const TLKeyrailOption current = _playerController->currentLegibleKeyrailMediaSelectionOption();
    // With Off, Auto and English listed and English current, a tap gives Off; the next finds
    // English as previous and gives it back. If English has left the list meanwhile, Auto is
    // given.
    if (off && current && current->isEqual(*off))
        return previous ? previous : automatic;
    // Null when the list has no Off, which sends a tap to the popover.
    return off;
}

void TLKeyrailMediaSelectionButtonViewController::loadView() {
    const auto longPress = PNMake<PNPressGestureRecognizer>(this, "actionMediaSelectionButtonPressAndHold:");
    longPress->setMinimumPressDuration(longPressDuration);

    _button = PNButton::buttonWithImage(TLImageNamed("MediaSelectionKeyrailTemplate"), this,
                                        "actionMediaSelectionButtonTapped:");
    _button->setAccessibilityLabel(TLLocalizedString("KEYRAIL_MEDIA_SELECTION_BUTTON_ACCESSIBILITY_LABEL"));
    _button->setButtonType(PNButtonType::PushOnPushOff);
    _button->addGestureRecognizer(longPress);
    setView(_button);
    // _button is set by now; without it the update would return at once.
    _observation =
        observe("keyrailMediaSelectionOptionForToggling", PNObserve::Initial, [this] { updateButtonState(); });
}

void TLKeyrailMediaSelectionButtonViewController::updateButtonState() {
    if (!_button)
        return;
    const auto current = _playerController ? _playerController->currentLegibleKeyrailMediaSelectionOption() : nullptr;
    const bool isOff = current && current->type() == OptionType::Off;
    // A null current option counts as on as long as the list has an Off.
    _button->setState(PNControlStateFromBool(keyrailMediaSelectionOptionForToggling() && !isOff));
}

void TLKeyrailMediaSelectionButtonViewController::actionMediaSelectionButtonTapped() {
    if (const TLKeyrailOption option = keyrailMediaSelectionOptionForToggling()) {
        const Model model = _playerController;
        // Read before the switch, since afterwards the current option is the new one.
        _previousOption = model->currentLegibleKeyrailMediaSelectionOption();
        model->setCurrentLegibleKeyrailMediaSelectionOption(option);
    } else {
        presentMediaSelectionPopover();
    }
    // The tap has flipped the button, also where nothing has changed.
    updateButtonState();
}

void TLKeyrailMediaSelectionButtonViewController::actionMediaSelectionButtonPressAndHold(PNObject* sender) {
    // A recognizer also reports the finger's moving and lifting.
    const auto* recognizer = dynamic_cast<PNPressGestureRecognizer*>(sender);
    // A sender that is not a press recognizer passes too.
    if (!recognizer || recognizer->state() == PNGestureRecognizerState::Began)
        presentMediaSelectionPopover();
}

void TLKeyrailMediaSelectionButtonViewController::presentMediaSelectionPopover() {
    if (const auto presenter = delegate())
        presenter->keyrailMediaSelectionButtonViewControllerPresentMediaSelectionPopover(*this);
}
