/*
 * Builds the pill and switches it between a persistent message, a transient one and none. The
 * persistent message is stored, while a transient one is only put on screen and timed; when its
 * time is up, the stored message is shown again. Every change of content goes through show, which
 * also hides the pill when there is nothing in it.
 */
#include "telbrin/views/player/TLStatusOverlayView.h"

#include "platform/layers/LMLayer.h"
#include "platform/toolkit/PNVisualEffectView.h"
#include "platform/toolkit/controls/PNImageView.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLStatusOverlayView::didConstruct() {
    Base::didConstruct();
    const auto pill = PNMake<PNVisualEffectView>();
    pill->setAppearance(PNAppearance::named(PNAppearanceNameVibrantDark));
    pill->setBlendingMode(PNVisualEffectBlendingMode::WithinWindow);
    pill->layer()->setCornerRadius(5);
    TLAddFillingSubview(*this, pill);
    _backgroundView = pill;

    _imageView = PNMake<PNImageView>();
    _textField = PNMake<PNTextField>();
    _textField->setAlignment(PNTextAlignment::Center);
    _textField->setFont(PNFont::systemFontOfSize(22));
    _textField->setTextColor(PNColor::secondaryLabelColor());
    // A long title is cut short, and does not widen the window.
    _textField->setContentCompressionResistancePriority(499, PNLayoutOrientation::Horizontal);

    _stackView = PNStackView::stackViewWithViews({_imageView, _textField});
    _stackView->setSpacing(6);
    pill->addSubview(_stackView);
    const PNVisualFormat format({{"stackView", _stackView}});
    // The row sets the width of the pill: an image 20 wide and a text 80 wide give 7 + 20 + 6 + 80
    // + 7 = 120.
    format.activate("H:|-(7)-[stackView]-(7)-|");
    format.activate("V:|-(>=0)-[stackView]-(>=0)-|");
    PNLayoutConstraint::activate({_stackView->centerYAnchor() == pill->centerYAnchor()});
    // This comes last because show uses all the views made above. The overlay starts out hidden.
    show({});
}

TLStatusOverlayView::~TLStatusOverlayView() {
    TLAuditedLogProem(this);
}

void TLStatusOverlayView::setPersistentImage(std::shared_ptr<PNImage> image, std::optional<std::string> string) {
    // The message is stored before the call below, which puts it on screen whether or not a
    // transient one was up.
    _persistentMessage = {std::move(image), std::move(string)};
    clearTransientImageAndString();
}

void TLStatusOverlayView::clearPersistentImageAndString() {
    _persistentMessage = {};
    // A valid timer means that a transient message is showing. It is left to run out, after which
    // the empty stored message hides the pill.
    if (!_transientTimer.isValid())
        show({});
}

void TLStatusOverlayView::setTransientImage(std::shared_ptr<PNImage> image, std::optional<std::string> string) {
    show({std::move(image), std::move(string)});
    _transientTimer = PNTimer::after(3, ifAlive([this] { clearTransientImageAndString(); }));
}

void TLStatusOverlayView::clearTransientImageAndString() {
    // Invalidating the timer also records that no transient message is up, which
    // clearPersistentImageAndString relies on.
    _transientTimer.invalidate();
    show(_persistentMessage);
}

void TLStatusOverlayView::show(const Message& message) {
    // A view without content is taken out of the row, so that an image or a text alone is centred
    // without a gap beside it.
    const auto attachIf = [this](bool hasContent, const PNView& view) {
        _stackView->setVisibilityPriority(
            hasContent ? PNStackViewVisibilityPriorityMustHold : PNStackViewVisibilityPriorityNotVisible, view);
    };
    // An empty string still counts as a message and keeps the pill visible; only a missing one
    // does not.
    _backgroundView->setHidden(!message.image && !message.string);
    _imageView->setImage(message.image);
    _textField->setStringValue(message.string.value_or(""));
    attachIf(message.image != nullptr, *_imageView);
    attachIf(message.string.has_value(), *_textField);
}
