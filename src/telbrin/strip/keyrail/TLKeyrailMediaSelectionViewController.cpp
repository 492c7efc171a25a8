/*
 * Fills the option list from the player controller and hands a choice to the delegate without
 * setting it on the model itself. A button whose title is too wide is replaced by one with two
 * lines where the title can be broken.
 */
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionViewController.h"

#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionOptionTwoLineButton.h"

void TLKeyrailMediaSelectionViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.action(TLKeyrailGeneration.audio.selectionAction, &Self::audioOptionSelected);
    keys.action(TLKeyrailGeneration.legible.selectionAction, &Self::legibleOptionSelected);
}

auto TLKeyrailMediaSelectionViewController::options(Kind kind) const -> std::vector<Option> {
    if (!_playerController)
        return {};
    const auto options = kind == Kind::Audio ? _playerController->audioKeyrailMediaSelectionOptions()
                                             : _playerController->legibleKeyrailMediaSelectionOptions();
    // The list takes a more general option type, so the pointers are copied into a new vector in
    // the same order.
    return {options.begin(), options.end()};
}

bool TLKeyrailMediaSelectionViewController::didSelect(Kind kind, const Option& option) {
    // Null for an option of another kind, which is then refused with false; a missing delegate
    // does not change the result.
    const auto chosen = std::dynamic_pointer_cast<TLKeyrailMediaSelectionOption>(option);
    if (const auto listener = delegate(); listener && chosen) {
        if (kind == Kind::Audio)
            listener->didSelectAudioKeyrailMediaSelectionOption(*this, chosen);
        else
            listener->didSelectLegibleKeyrailMediaSelectionOption(*this, chosen);
    }
    return chosen != nullptr;
}

std::shared_ptr<PNButton> TLKeyrailMediaSelectionViewController::makeButton(const std::string& title) {
    auto button = Base::makeButton(title);
    // It is measured before it is in the strip, whose font is larger.
    button->setAppearance(PNAppearance::named(PNAppearanceNameDockrow));
    if (button->intrinsicContentSize().width <= maximumButtonWidth)
        return button;
    const auto twoLines = TLKeyrailMediaSelectionOptionTwoLineButton::brokenTitle(title);
    // A title that can't be broken keeps its single line.
    if (!twoLines)
        return button;
    button = PNButton::buttonWithTitle<TLKeyrailMediaSelectionOptionTwoLineButton>("");
    button->setAttributedTitle(*twoLines);
    // The title on show has a line break in it; the label gives the unbroken one.
    button->setAccessibilityLabel(title);
    return button;
}
