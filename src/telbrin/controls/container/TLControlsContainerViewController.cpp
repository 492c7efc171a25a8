/*
 * Hosts one content at a time inside a movable view with a blurred background, and places that
 * view by the content's layout answers. A new content either comes with a fresh background or,
 * when it shares a style identifier with the old one, is cross-faded over the existing background.
 * Observations of the current content lead back to the same placement code, so they are dropped
 * before a swap and made again after it. A floating content carries its last placement with it and
 * returns to where the user left it.
 */
#include "telbrin/controls/container/TLControlsContainerViewController.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNVisualEffectView.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

// Until the user moves it, a floating panel stands where it would stand in a view of this height, this far from the
// left, right and bottom edges.
constexpr double referenceHeight = 264;
constexpr double referenceInset = 32;

// Equal side insets centre the panel in the reference rectangle. A panel of 440 by 74 gets a
// rectangle of 504 by 264, with 32 points beneath it and 158 above. All four margins are flexible,
// so in a larger view they take up the difference.
TLMovableView::Placement defaultFloatingPlacement(DWSize size) {
    using enum PNAutoresizingMask;
    return {MinXMargin | MaxXMargin | MinYMargin | MaxYMargin,
            {{referenceInset, referenceInset}, size},
            {0, 0, size.width + 2 * referenceInset, referenceHeight}};
}

// An inline bar must report no intrinsic width, because its margins stretch it across the view;
// the other styles need a positive width for their constraints. On a false result the movable view
// is left without the container's constraints.
bool canPlace(TLControlsLayoutStyle style, DWSize size, const TLMargin& margin) {
    const bool hasFittingWidth =
        style == TLControlsLayoutStyle::Inline
            ? PNParameterAssert(size.width == PNViewNoInstrinsicMetric, "width == PNViewNoInstrinsicMetric")
            : PNParameterAssert(size.width > 0, "width > 0.0f");
    return hasFittingWidth && PNParameterAssert(size.height > 0, "height > 0.0f") &&
           TLAssertMarginIsNotNegative(margin);
}

} // namespace

void TLControlsContainerViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("controlsContentViewController", &Self::controlsContentViewController,
             &Self::setControlsContentViewController);
    keys.add("movableView", &Self::_movableView);
    // The frame depends on both the content and the movable view, so observers hear of a swap as
    // well as of a drag or a new layout.
    keys.add("controlsFrame", &Self::controlsFrame).dependsOn("controlsContentViewController", "movableView.frame");
}

TLControlsContainerViewController::TLControlsContainerViewController() {
    TLAuditedLogProem(this);
}

TLControlsContainerViewController::~TLControlsContainerViewController() {
    TLAuditedLogProem(this);
}

void TLControlsContainerViewController::loadView() {
    setView(TLMakeView());
    assign("movableView", _movableView, TLMakeView<TLMovableView>());
    view()->addSubview(_movableView);
    // The key path runs through the current content, so this one binding serves later contents
    // too.
    _movableView->bind("movable", *this, "controlsContentViewController.movableControlsContentView");

    _preferredIndicatorArea = PNMake<PNLayoutGuide>();
    view()->addLayoutGuide(_preferredIndicatorArea);
    placePreferredIndicatorArea();
}

const std::shared_ptr<PNLayoutGuide>& TLControlsContainerViewController::preferredIndicatorAreaLayoutGuide() {
    // Loads the view if need be, since the guide is made in loadView.
    view();
    return _preferredIndicatorArea;
}

void TLControlsContainerViewController::setControlsContentViewController(std::shared_ptr<Content> content) {
    if (content == _content)
        return;
    // The movable view and the guide are made in loadView, so the load must come before the swap.
    view();
    auto change = changing("controlsContentViewController");
    const auto oldContent = std::exchange(_content, content);

    // Ended before the swap, so that a change in the old content can't place the movable view when
    // _content is already the new one.
    _contentObservations.clear();
    const std::string_view style = content ? content->controlsStyleIdentifier() : "";
    if (oldContent && !style.empty() && oldContent->controlsStyleIdentifier() == style)
        crossFade(*oldContent, *content);
    else
        swapAtOnce(oldContent.get(), content.get());
    if (content)
        observeContent(*content);
    placePreferredIndicatorArea();
}

void TLControlsContainerViewController::swapAtOnce(Content* oldContent, Content* newContent) {
    if (oldContent) {
        removeContentView(*oldContent);
        std::exchange(_backgroundView, nullptr)->removeFromSuperview();
    }
    if (newContent) {
        addBackgroundView(*newContent);
        showContentView(*newContent, 1);
    }
    placeMovableView(oldContent, newContent);
}

void TLControlsContainerViewController::crossFade(Content& oldContent, Content& newContent) {
    showContentView(newContent, 0);
    // Layout runs twice. This pass gives the new, still transparent view its frame at the old
    // size; the one inside the animation group then moves everything to the new constraints.
    // Without the first, the new view would have no settled frame to animate from.
    view()->layoutSubtreeIfNeeded();
    placeMovableView(&oldContent, &newContent);

    PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
        context.allowsImplicitAnimation = true;
        newContent.view()->animator().setAlphaValue(1);
        removeContentView(oldContent);
        _backgroundView->setMaskImage(newContent.backgroundBackdropViewMaskImage());
        view()->layoutSubtreeIfNeeded();
    });
}

void TLControlsContainerViewController::addBackgroundView(const Content& content) {
    _backgroundView = PNMake<PNVisualEffectView>();
    _backgroundView->setAppearance(PNAppearance::named(PNAppearanceNameVibrantDark));
    _backgroundView->setBlendingMode(PNVisualEffectBlendingMode::WithinWindow);
    _backgroundView->setMaskImage(content.backgroundBackdropViewMaskImage());
    TLAddFillingSubview(*_movableView, _backgroundView);
}

void TLControlsContainerViewController::showContentView(Content& content, double alpha) {
    content.controlsContainerViewControllerWillShowView(*this);
    // The same content can come back while its earlier fade-in is still running, and that
    // animation would overwrite the alpha set next.
    content.view()->animator().stopAnimatingKey("alphaValue");
    content.view()->setAlphaValue(alpha);
    TLAddFillingSubview(*_backgroundView, content.view());
    content.controlsContainerViewControllerDidShowView(*this);
}

void TLControlsContainerViewController::removeContentView(Content& content) {
    content.controlsContainerViewControllerWillHideView(*this);
    content.view()->removeFromSuperview();
    content.controlsContainerViewControllerDidHideView(*this);
}

void TLControlsContainerViewController::observeContent(Content& content) {
    for (const char* key : {"layoutStyle", "intrinsicControlsContentViewSize", "controlsContentViewMargin"}) {
        _contentObservations += observe(content, key, PNObserve::Old | PNObserve::New, [this](const PNChange& change) {
            if (change.oldValue == std::optional(change.newValue))
                return;
            // Passing the content as both old and new saves a floating panel's place and reads it
            // straight back, so a new size or margin doesn't send the panel to its default place.
            placeMovableView(_content.get(), _content.get());
            PNAnimationContext::runAnimationGroup([this](PNAnimationContext& context) {
                context.allowsImplicitAnimation = true;
                view()->layoutSubtreeIfNeeded();
            });
        });
    }
    _contentObservations += observe(content, "backgroundBackdropViewMaskImage", [this] {
        _backgroundView->setMaskImage(_content->backgroundBackdropViewMaskImage());
    });
}

void TLControlsContainerViewController::placeMovableView(Content* oldContent, const Content* newContent) {
    PNLayoutConstraint::deactivate(std::exchange(_movableViewConstraints, {}));
    // A mask other than NotSizable marks a floating placement. It is saved before the early
    // returns, so a content that is replaced by nothing keeps its place too.
    if (oldContent && _movableView->placement().autoresizingMask != PNAutoresizingMask::NotSizable)
        oldContent->_savedPlacement = _movableView->placement();
    if (!newContent)
        return;

    const TLControlsLayoutStyle style = newContent->layoutStyle();
    const DWSize size = newContent->intrinsicControlsContentViewSize();
    const TLMargin margin = newContent->controlsContentViewMargin();
    if (!canPlace(style, size, margin))
        return;
    const PNVisualFormat format({{"movableView", _movableView}}, {{"width", size.width},
                                                                  {"height", size.height},
                                                                  {"marginTop", margin.top},
                                                                  {"marginRight", margin.right},
                                                                  {"marginBottom", margin.bottom},
                                                                  {"marginLeft", margin.left}});
    // The fixed left-to-right direction keeps marginLeft on the left in right-to-left layouts as
    // well.
    const auto add = [&](std::string_view picture) {
        _movableViewConstraints += format.constraints(picture, PNLayoutFormatOptions::DirectionLeftToRight);
    };

    switch (style) {
    case TLControlsLayoutStyle::Inline:
        _movableView->setPlacement({});
        add("H:|-(marginLeft)-[movableView]-(marginRight)-|");
        add("V:|-(>=marginTop)-[movableView(height)]-(marginBottom)-|");
        break;
    case TLControlsLayoutStyle::Centered:
        _movableView->setPlacement({});
        // This assignment replaces the list, so it has to come before the pictures are added to
        // it.
        _movableViewConstraints = {_movableView->centerXAnchor() == view()->centerXAnchor(),
                                   _movableView->centerYAnchor() == view()->centerYAnchor()};
        add("H:|-(>=marginLeft)-[movableView(width)]-(>=marginRight)-|");
        add("V:|-(>=marginTop)-[movableView(height)]-(>=marginBottom)-|");
        break;
    case TLControlsLayoutStyle::Floating:
        _movableView->setPlacement(newContent->_savedPlacement.value_or(defaultFloatingPlacement(size)));
        // Weaker than the required margins, so the panel may narrow: 440 points wide with margins
        // of 20 on both sides, it shrinks to 360 in a view 400 wide. The upper limit on the width
        // keeps it from growing past its own size.
        _movableViewConstraints = {(_movableView->widthAnchor() == size.width)->withPriority(499)};
        add("H:|-(>=marginLeft)-[movableView(<=width)]-(>=marginRight)-|");
        add("V:|-(>=marginTop)-[movableView(height)]-(>=marginBottom)-|");
        break;
    }
    view()->addConstraints(_movableViewConstraints);
}

void TLControlsContainerViewController::placePreferredIndicatorArea() {
    PNLayoutConstraints& constraints = _preferredIndicatorAreaConstraints;
    PNLayoutConstraint::deactivate(std::exchange(constraints, {}));
    // Without content the guide fills the view, as it does for centred content.
    const auto style = _content ? _content->layoutStyle() : TLControlsLayoutStyle::Centered;
    const double height = _content ? _content->intrinsicControlsContentViewSize().height : 0;
    const PNVisualFormat format({{"preferredIndicatorAreaLayoutGuide", _preferredIndicatorArea}}, {{"height", height}});

    constraints = format.constraints("H:|[preferredIndicatorAreaLayoutGuide]|");
    switch (style) {
    case TLControlsLayoutStyle::Inline:
        constraints += format.constraints("V:|[preferredIndicatorAreaLayoutGuide]-(height)-|");
        break;
    case TLControlsLayoutStyle::Centered:
        constraints += format.constraints("V:|[preferredIndicatorAreaLayoutGuide]|");
        break;
    case TLControlsLayoutStyle::Floating: {
        // From 25 points under the top to 5 points above a panel in its default place.
        const double taken = height + 30;
        // For a panel 74 points high, taken is 104 and share is 1 - 32 / 160 = 0.8. In a view 264
        // high the area is then 160 * 0.8 = 128 points high and ends 153 from the top, 5 above the
        // panel at 158. A panel height of 234 makes taken equal to the reference height, where the
        // fixed 0.5 avoids a division by zero.
        const double share = taken == referenceHeight ? 0.5 : 1 - referenceInset / (referenceHeight - taken);
        constraints += {_preferredIndicatorArea->topAnchor() == view()->topAnchor() + 25,
                        _preferredIndicatorArea->heightAnchor() == view()->heightAnchor() * share - taken * share};
        break;
    }
    }
    view()->addConstraints(constraints);
}
