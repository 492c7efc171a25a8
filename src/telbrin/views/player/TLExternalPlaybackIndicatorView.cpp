#include "telbrin/views/player/TLExternalPlaybackIndicatorView.h"

#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

std::shared_ptr<PNTextField> makeLabel(double fontSize, PNLineBreakMode lineBreakMode) {
    auto label = TLMakeView<PNTextField>();
    label->setAlignment(PNTextAlignment::Center);
    label->setFont(PNFont::systemFontOfSize(fontSize));
    label->setTextColor(PNColor::systemGrayColor());
    label->setLineBreakMode(lineBreakMode);
    label->setContentCompressionResistancePriority(499, PNLayoutOrientation::Horizontal);
    return label;
}

} // namespace

void TLExternalPlaybackIndicatorView::didConstruct() {
    Base::didConstruct();
    const auto content = makeContentView();
    _containerView = TLMakeView();
    _containerView->addSubview(content);
    addSubview(_containerView);

    const PNVisualFormat format({{"containerView", _containerView}, {"innerContainerView", content}});
    format.activate("H:|-(==10)-[containerView]-(==10)-|");
    format.activate("V:|-(>=10)-[containerView]-(>=10)-|");
    format.activate("H:|[innerContainerView]|");
    format.activate("V:|-(>=0)-[innerContainerView]-(>=0)-|");
    PNLayoutConstraint::activate({content->centerYAnchor() == _containerView->centerYAnchor()});
    updatePreferredContentAreaLayoutConstraints();
}

std::shared_ptr<PNView> TLExternalPlaybackIndicatorView::makeContentView() {
    const auto artwork = PNMake<TLDraggableImageView>();
    showArtwork(*artwork, TLImageNamed("ExternalPlaybackIndicatorTemplate", PNColor::systemGrayColor()), 498);
    _titleTextField = makeLabel(20, PNLineBreakMode::TruncatingMiddle);
    _subtitleTextField = makeLabel(13, PNLineBreakMode::WordWrapping);
    _subtitleTextField->setMaximumNumberOfLines(3);
    _subtitleTextField->setAllowsDefaultTighteningForTruncation(true);

    auto content = TLMakeView();
    content->setSubviews({artwork, _titleTextField, _subtitleTextField});
    const PNVisualFormat format(
        {{"imageView", artwork}, {"titleTextField", _titleTextField}, {"subtitleTextField", _subtitleTextField}});
    format.activate("H:|-(>=0)-[imageView]-(>=0)-|");
    format.activate("H:|[titleTextField]|");
    format.activate("H:|[subtitleTextField]|");
    PNLayoutConstraint::activate({
        artwork->centerXAnchor() == content->centerXAnchor(),
        artwork->topAnchor() == content->topAnchor(),
        artwork->heightAnchor() >= 43,
        _titleTextField->firstBaselineAnchor() == artwork->bottomAnchor() + 32,
        _subtitleTextField->firstBaselineAnchor() == _titleTextField->lastBaselineAnchor() + 18,
        _subtitleTextField->bottomAnchor() == content->bottomAnchor(),
    });
    return content;
}

void TLExternalPlaybackIndicatorView::setTitleString(std::string title, std::string subtitle) {
    _titleTextField->setStringValue(std::move(title));
    _subtitleTextField->setStringValue(std::move(subtitle));
}

void TLExternalPlaybackIndicatorView::setPreferredContentAreaLayoutGuide(std::shared_ptr<PNLayoutGuide> guide) {
    if (std::exchange(_preferredArea, guide) != guide)
        updatePreferredContentAreaLayoutConstraints();
}

void TLExternalPlaybackIndicatorView::updatePreferredContentAreaLayoutConstraints() {
    using enum PNLayoutAttribute;
    PNLayoutConstraints& constraints = _preferredAreaConstraints;
    PNLayoutConstraint::deactivate(std::exchange(constraints, {}));
    if (_preferredArea) {
        for (const auto attribute : {Top, Bottom, CenterY})
            constraints +=
                {(_containerView->anchor(attribute) == _preferredArea->anchor(attribute))->withPriority(499)};
    } else {
        constraints = {_containerView->centerYAnchor() == centerYAnchor()};
    }
    PNLayoutConstraint::activate(constraints);
}
