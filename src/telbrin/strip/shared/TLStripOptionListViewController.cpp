/*
 * Builds a row of buttons for the sound tracks and one for the subtitles, and keeps both in step
 * with the model through observations. New options rebuild the buttons of a group, while a new
 * current option only resets their states. A press arrives through the selection action of its
 * group at optionSelected(), which hands the option stored in the button to the subclass. The
 * states are then read back from the model, so that the model and not the press decides which
 * button is on.
 */
#include "telbrin/strip/shared/TLStripOptionListViewController.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNScrollView.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

constexpr double groupSpacing = 24;
constexpr double sideInset = 16;
constexpr double captionBaseline = 10;

// The path starts at the controller's own key, so that observers and bindings also follow a change
// of model.
std::string inModel(std::string_view key) {
    return "playerController." + std::string(key);
}

} // namespace

const TLStripGeneration::OptionKeys& TLStripOptionListViewController::keysOf(Kind kind) const {
    return kind == Kind::Audio ? _generation.audio : _generation.legible;
}

void TLStripOptionListViewController::loadView() {
    // Both groups must be made first, as the stack view and the constraints below use their
    // containers and labels.
    makeGroup(Kind::Audio, "KEYRAIL_AUDIO_MEDIA_SELECTION_OPTIONS_LABEL");
    makeGroup(Kind::Legible, "KEYRAIL_LEGIBLE_MEDIA_SELECTION_OPTIONS_LABEL");
    const auto groups = PNStackView::stackViewWithViews({_audio.container, _legible.container});
    groups->setSpacing(groupSpacing);

    const auto scrollView = TLMakeView<PNScrollView>();
    scrollView->setDocumentView(groups);
    const auto view = PNMake<PNView>();
    view->addSubview(scrollView);
    // The height of the groups is tied to the scroll view and their width is not, so the line
    // scrolls sideways only. The two captions share a baseline 10 above the bottom.
    PNLayoutConstraint::activate({
        scrollView->leadingAnchor() == view->leadingAnchor() + sideInset,
        scrollView->trailingAnchor() == view->trailingAnchor() - sideInset,
        scrollView->topAnchor() == view->topAnchor(),
        scrollView->bottomAnchor() == view->bottomAnchor(),
        groups->heightAnchor() == scrollView->heightAnchor(),
        _audio.label->firstBaselineAnchor() == groups->bottomAnchor() - captionBaseline,
        _legible.label->firstBaselineAnchor() == groups->bottomAnchor() - captionBaseline,
    });
    setView(view);
}

void TLStripOptionListViewController::makeGroup(Kind kind, std::string_view captionKey) {
    const auto label = PNTextField::labelWithString(TLLocalizedString(captionKey));
    label->setTextColor(PNColor::secondaryLabelColor());
    // Has to be filled before the observations below, since the initial call of rebuildButtons()
    // uses the container at once.
    groupOf(kind) = {PNStackView::stackViewWithViews({label}), label};

    const TLStripGeneration::OptionKeys& keys = keysOf(kind);
    bindObject(groupOf(kind).container, PNHiddenBinding, inModel(keys.hasOptions), PNBindingOptions::negated());
    _observations += observe(inModel(keys.options), PNObserve::Initial, [this, kind] { rebuildButtons(kind); });
    // Needs no initial call, because rebuildButtons() ends by setting the states.
    _observations += observe(inModel(keys.currentOption), [this, kind] { updateButtonStates(kind); });
}

std::shared_ptr<PNButton> TLStripOptionListViewController::makeButton(const std::string& title) {
    return PNButton::buttonWithTitle(title);
}

void TLStripOptionListViewController::rebuildButtons(Kind kind) {
    PNStackView& container = *groupOf(kind).container;
    // Buttons are kept in the trailing gravity area and the caption is not, so the caption
    // survives a rebuild.
    for (const auto& button : container.viewsInGravity(PNStackViewGravity::Trailing))
        button->removeFromSuperview();

    for (const Option& option : options(kind)) {
        if (!option)
            continue;
        const auto button = makeButton(option->title().value_or(""));
        button->setTarget(this);
        // The action differs between the groups, and this is how optionSelected() learns the kind.
        button->setAction(std::string(keysOf(kind).selectionAction));
        button->setButtonType(PNButtonType::OnOff);
        // The link from a button back to its option, read by updateButtonStates() and
        // optionSelected().
        button->cell()->setRepresentedObject(option);
        container.addView(button, PNStackViewGravity::Trailing);
        PNLayoutConstraint::activate(
            {button->widthAnchor() >= minimumButtonWidth, button->widthAnchor() <= maximumButtonWidth});
    }
    updateButtonStates(kind);
}

void TLStripOptionListViewController::updateButtonStates(Kind kind) {
    const auto current = valueForKeyPath(inModel(keysOf(kind).currentOption)).as<Option>();
    for (const auto& view : groupOf(kind).container->viewsInGravity(PNStackViewGravity::Trailing)) {
        // The cast is unchecked, so nothing but a PNButton may be added to the trailing area.
        auto& button = static_cast<PNButton&>(*view);
        const auto option = button.cell()->representedObject().as<Option>();
        // Compares with isEqual() and not by pointer, so an equal option in another object still
        // matches. Without a current option, all buttons are off.
        button.setState(PNControlStateFromBool(current && option && option->isEqual(*current)));
    }
}

void TLStripOptionListViewController::optionSelected(Kind kind, PNObject* sender) {
    const auto* button = dynamic_cast<PNButton*>(sender);
    if (!PNParameterAssert(button != nullptr, "[sender isKindOfClass:[PNButton class]]"))
        return;
    const PNValue& represented = button->cell()->representedObject();
    // A button without a represented object yields a null option, which is still passed to
    // didSelect().
    const Option option = represented.isObject() ? represented.as<Option>() : nullptr;
    // The tap has flipped the button, whether or not the model goes along.
    if (PNParameterAssert(didSelect(kind, option), _generation.optionButtonCondition) && isViewLoaded())
        updateButtonStates(kind);
}
