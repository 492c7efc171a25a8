// The picker's two layouts.

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNScrollView.h"
#include "platform/toolkit/controls/PNSegmentedControl.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/strip/shared/TLStripSourcePickerViewController.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

std::shared_ptr<PNTextField> makeLabel(std::string text) {
    auto label = PNTextField::labelWithString(std::move(text));
    label->setTextColor(PNColor::secondaryLabelColor());
    return label;
}

} // namespace

// Each call makes a new label bound to the same two keys, so the captions of both layouts show the
// same text. The key says when to show and the binding when to hide, hence the negation.
std::shared_ptr<PNView> TLStripSourcePickerViewController::makeCaption() {
    const auto caption = makeLabel("");
    bindObject(caption, PNHiddenBinding, "showsLabel", PNBindingOptions::negated());
    bindObject(caption, PNValueBinding, "labelStringValue");
    return caption;
}

// Both layouts fill the same view and stay in it once added. Their bindings decide which is
// visible, and the two keys passed here are never true together.
void TLStripSourcePickerViewController::addLayout(const std::shared_ptr<PNView>& layout, std::string_view showsKey) {
    TLAddFillingSubview(*view(), layout);
    // It takes whatever room the other items leave.
    PNLayoutConstraint::activate({(layout->widthAnchor() == 2000)->withPriority(49)});
    bindObject(layout, PNHiddenBinding, showsKey, PNBindingOptions::negated());
}

// Makes exactly two segments with blank titles; `updateControlStates` has to run afterwards to
// fill them in.
void TLStripSourcePickerViewController::addSegmentedControl() {
    _segmentedControl =
        PNSegmentedControl::segmentedControlWithLabels({"", ""}, this, "actionSegmentedControlSelectionChanged:");
    for (const int segment : {0, 1})
        _segmentedControl->setWidth(160, segment);
    const auto caption = makeCaption();
    const auto row = PNStackView::stackViewWithViews({caption, _segmentedControl});

    const auto layout = TLMakeView();
    layout->addSubview(row);
    // Centring is weaker than the row's edges, so a wide caption moves the control instead of
    // leaving the layout. In a layout 600 wide the control spans 135 to 465; a caption that takes
    // 180 with its spacing pushes it to 180 through 510.
    PNLayoutConstraint::activate({
        (_segmentedControl->centerXAnchor() == layout->centerXAnchor())->withPriority(250),
        row->leadingAnchor() >= layout->leadingAnchor(),
        row->trailingAnchor() <= layout->trailingAnchor(),
        row->topAnchor() == layout->topAnchor(),
        row->bottomAnchor() == layout->bottomAnchor(),
        _segmentedControl->heightAnchor() == layout->heightAnchor(),
        // In a strip that is too narrow for it, the titles are cut short.
        (_segmentedControl->widthAnchor() == 330)->withPriority(490),
        caption->firstBaselineAnchor() == layout->bottomAnchor() - labelBaseline,
    });
    // With both priorities at 1, the titles neither widen nor narrow the control against the
    // preferred width of 330.
    _segmentedControl->setContentCompressionResistancePriority(1, PNLayoutOrientation::Horizontal);
    _segmentedControl->setContentHuggingPriority(1, PNLayoutOrientation::Horizontal);
    addLayout(layout, "showsSegmentedControl");
}

void TLStripSourcePickerViewController::addButtonRows() {
    const auto caption = makeCaption();
    const auto microphoneCaption = makeLabel(TLLocalizedString("KEYRAIL_CAPTURE_DEVICE_SELECTION_AUDIO_LABEL"));
    _sourceRow = PNStackView::stackViewWithViews({caption});
    _microphoneRow = PNStackView::stackViewWithViews({microphoneCaption});
    bindObject(_microphoneRow, PNHiddenBinding, "showsAdditionalAudioCaptureInputSourceItems",
               PNBindingOptions::negated());
    const auto rows = PNStackView::stackViewWithViews({_sourceRow, _microphoneRow});
    rows->setSpacing(32);

    const auto scrollView = TLMakeView<PNScrollView>();
    scrollView->setDocumentView(rows);
    // The height follows the scroll view but the width is left free, so the rows can grow past its
    // edge and scroll sideways.
    PNLayoutConstraint::activate({
        rows->heightAnchor() == scrollView->heightAnchor(),
        caption->firstBaselineAnchor() == rows->bottomAnchor() - labelBaseline,
        microphoneCaption->firstBaselineAnchor() == rows->bottomAnchor() - labelBaseline,
    });
    addLayout(scrollView, "showsScrollViewWithButtons");
}

// Replaces the buttons of a row with one per source, in the order of the list. The new buttons
// have no state yet, so `updateControlStates` must follow.
void TLStripSourcePickerViewController::fillButtonRow(PNStackView& row, const TLStripSources& sources) {
    // Only the trailing gravity is emptied, which is why the caption survives a refill.
    for (const auto& button : row.viewsInGravity(PNStackViewGravity::Trailing))
        button->removeFromSuperview();
    for (const TLStripSource& source : sources.items) {
        const auto button =
            PNButton::buttonWithTitle(source->title().value_or(""), this, std::string(_generation.sourceButtonAction));
        button->setButtonType(PNButtonType::OnOff);
        button->setContentHuggingPriority(250, PNLayoutOrientation::Horizontal);
        // This is how `sourceOf` gets from a button back to its source, without relying on its
        // position.
        button->cell()->setRepresentedObject(source);
        row.addView(button, PNStackViewGravity::Trailing);
        // A button that needs 100 for its title becomes 152 wide, and one that needs 300 is held
        // to 232.
        PNLayoutConstraint::activate({button->widthAnchor() >= 152, button->widthAnchor() <= 232});
    }
}
