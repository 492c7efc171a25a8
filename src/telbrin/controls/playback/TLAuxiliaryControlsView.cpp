/*
 * Fits a list of buttons into a given width by steering a stack view through one width constraint.
 * The stack decides which buttons to detach, by visibility priority, and reports it to this view
 * as its delegate. Each report and each layout pass recomputes the spacing and the width to ask
 * for, which in turn lets the stack spread, close up or take buttons back.
 */
#include "telbrin/controls/playback/TLAuxiliaryControlsView.h"

#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLViewAdditions.h"

#include <algorithm>

namespace {

constexpr double roomyGap = 24;

double widthOf(const PNView& button) {
    return button.intrinsicContentSize().width;
}

} // namespace

void TLAuxiliaryControlsView::didConstruct() {
    Base::didConstruct();
    _stack = TLMakeView<PNStackView>();
    // Equal spacing shares out the width beyond the minimum, so the gaps can stand anywhere
    // between the set spacing and the roomy gap.
    _stack->setDistribution(PNStackViewDistribution::EqualSpacing);
    _stack->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    _stack->setClippingResistancePriority(250, PNLayoutOrientation::Horizontal);
    // Later buttons get higher priorities and so stay longer: eight buttons run from 892 to 899.
    double priority = 900 - static_cast<double>(_buttons.size());
    for (const auto& button : _buttons) {
        _stack->addView(button, PNStackViewGravity::Trailing);
        _stack->setVisibilityPriority(priority++, *button);
    }
    addSubview(_stack);

    const PNVisualFormat format({{"auxiliaryControlsStackView", _stack}});
    format.activate("H:|-(>=0)-[auxiliaryControlsStackView]|", PNLayoutFormatOptions::DirectionLeftToRight);
    format.activate("V:|[auxiliaryControlsStackView]|");
    _stackWidth = (_stack->widthAnchor() == 0)->withPriority(251);
    _stackWidth->setActive(true);
    _stack->setDelegate(PNWeak(this));
    updateWidthAndSpacing(_stack->detachedViews());
}

void TLAuxiliaryControlsView::layout() {
    Base::layout();
    updateWidthAndSpacing(_stack->detachedViews());
}

void TLAuxiliaryControlsView::stackViewWillDetachViews(PNStackView& stack, const Views& views) {
    // The views about to go are not yet in the stack's own list, so they are added to count as
    // gone already.
    Views detachedViews = stack.detachedViews();
    detachedViews.insert(detachedViews.end(), views.begin(), views.end());
    updateWidthAndSpacing(detachedViews);
}

void TLAuxiliaryControlsView::stackViewDidReattachViews(PNStackView& stack, const Views&) {
    updateWidthAndSpacing(stack.detachedViews());
}

void TLAuxiliaryControlsView::updateWidthAndSpacing(const Views& detachedViews) {
    Views attached;
    Views waiting; // The most important first.
    for (const auto& button : _buttons) {
        if (std::find(detachedViews.begin(), detachedViews.end(), button) == detachedViews.end())
            attached.push_back(button);
        else if (_stack->visibilityPriority(*button) != PNStackViewVisibilityPriorityNotVisible)
            waiting.insert(waiting.begin(), button);
    }
    // Buttons that wait for room count too. Five in total get 8 points between them, six get 4.
    const double spacing = attached.size() + waiting.size() < 6 ? 8 : 4;
    _stack->setSpacing(spacing);

    // Three attached buttons of 20 points with none waiting ask for 60 + 2 * 24 = 108. With a
    // fourth waiting they ask for 60 + 2 * 8 = 76, and then for 28 more if the view is at least
    // 104 wide.
    double width = 0;
    for (const auto& button : attached)
        width += widthOf(*button) + (button == attached.front() ? 0 : waiting.empty() ? roomyGap : spacing);
    for (const auto& button : waiting) {
        const double needed = widthOf(*button) + (width == 0 ? 1 : spacing);
        // Stopping at the first button that does not fit keeps a narrower, less important one from
        // overtaking it.
        if (width + needed > bounds().width())
            break;
        width += needed;
    }
    _stackWidth->setConstant(width);
}
