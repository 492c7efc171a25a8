// A view's frame, its coordinates and the layout pass.

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNViewController.h"
#include "platform/toolkit/layout/private/AutoresizingShares.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"
#include "platform/toolkit/private/Pointer.h"

namespace {

/// From one coordinate system to another: a shift, after turning the y axis over or not.
struct Mapping {
    // The flip comes before the shift, and the formulas of `then` and `inverse` depend on that
    // order.
    DWPoint apply(DWPoint point) const { return DWPoint{point.x, flips ? -point.y : point.y} + shift; }
    DWRect apply(const DWRect& rect) const {
        // Turning the axis over makes the top edge the lowest one. With a flip and a shift of 100,
        // a rectangle from y 10 to 30 lands at 70 to 90.
        return {apply(DWPoint{rect.minX(), flips ? rect.maxY() : rect.minY()}), rect.size};
    }
    Mapping then(const Mapping& next) const { return {next.apply(shift), flips != next.flips}; }
    // Solves q = -y + s for y, which gives y = -q + s: under a flip the vertical shift keeps its
    // sign.
    Mapping inverse() const { return {{-shift.x, flips ? shift.y : -shift.y}, flips}; }

    DWPoint shift;
    bool flips = false;
};

/// A null ancestor is the window.
Mapping mappingToAncestor(const PNView* view, const PNView* ancestor) {
    Mapping mapping;
    for (; view && view != ancestor; view = view->superview()) {
        const DWRect frame = view->frame();
        const DWRect bounds = view->bounds();
        // The window counts as not flipped, so a flipped view at the top of the tree turns the
        // axis over.
        const bool flips = view->isFlipped() != (view->superview() && view->superview()->isFlipped());
        // With a flip, y is measured down from the frame's upper edge. For a frame from y 20 to 70
        // and bounds at 0, a y of 10 becomes 60 in the superview.
        const double y = flips ? frame.maxY() + bounds.minY() : frame.minY() - bounds.minY();
        mapping = mapping.then({{frame.minX() - bounds.minX(), y}, flips});
    }
    return mapping;
}

// Goes up from `from` to the shared ancestor and back down to `to` by the inverse. Without a
// shared ancestor both ways lead to the window, and the difference of the windows' origins joins
// them; within one window it is zero.
Mapping mappingBetween(const PNView* from, const PNView* to) {
    const PNView* ancestor = from ? from->ancestorSharedWithView(to) : nullptr;
    Mapping mapping = mappingToAncestor(from, ancestor);
    if (from && to && from->window() && to->window())
        mapping = mapping.then({from->window()->frame().origin - to->window()->frame().origin});
    return mapping.then(mappingToAncestor(to, ancestor).inverse());
}

} // namespace

void PNView::setFrame(const DWRect& frame) {
    if (!PNAssertMainThread())
        return;
    animator().stopAnimatingKey("frame");
    const auto self = PNRetain(this);
    const DWRect oldFrame = _frame;
    // Copied because the parameter is a reference, and the virtual setters below may change what
    // it refers to.
    const DWRect newFrame = frame;
    {
        // Keeps `frameDidChange` silent in both setters, so that a change of origin and size is
        // reported once, with the frame from before either.
        const PNScopedValue setting(_isSettingFrame, true);
        if (newFrame.origin != _frame.origin)
            setFrameOrigin(newFrame.origin);
        if (newFrame.size != _frame.size)
            setFrameSize(newFrame.size);
    }
    frameDidChange(oldFrame);
}

void PNView::setFrameOrigin(DWPoint origin) {
    if (!PNAssertMainThread())
        return;
    const DWRect oldFrame = _frame;
    // An origin that is not finite is dropped. The frame then equals `oldFrame`, and nothing is
    // reported.
    if (std::isfinite(origin.x) && std::isfinite(origin.y))
        _frame.origin = origin;
    frameDidChange(oldFrame);
}

void PNView::setFrameSize(DWSize size) {
    if (!PNAssertMainThread())
        return;
    const DWRect oldFrame = _frame;
    if (size == _frame.size || !std::isfinite(size.width) || !std::isfinite(size.height))
        return;
    _frame.size = size;
    syncLayerGeometry();
    setNeedsLayout();
    setNeedsDisplay();
    // Needs the new size in `_frame` already, since the growth is the difference between it and
    // the size passed here.
    resizeSubviewsWithOldSize(oldFrame.size);
    if (_window)
        updateTrackingAreas();
    frameDidChange(oldFrame);
}

// The common end of the three frame setters. Does nothing inside `setFrame`, which calls it again
// when both parts are in place, or when the frame is what it was. The layout system and the layer
// are brought up to date before observers hear of the change.
void PNView::frameDidChange(const DWRect& oldFrame) {
    if (_isSettingFrame || _frame == oldFrame)
        return;
    PNLayoutSystem::frameDidChange(*this, oldFrame);
    syncLayerGeometry();
    if (_window)
        Pointer::shared().setNeedsTracking();
    didChange("frame");
    PNNotificationCenter::defaultCenter().post(PNViewFrameDidChangeNotification, this);
}

void PNView::setBoundsOrigin(DWPoint origin) {
    if (!PNAssertMainThread())
        return;
    // Held to the end of the function, so that it spans the assignment.
    auto change = changing("bounds");
    _boundsOrigin = origin;
    syncLayerGeometry();
    setNeedsDisplay();
}

DWRect PNView::visibleRect() const {
    if (isHiddenOrDetached())
        return {};
    // Recursion up the tree cuts the rectangle down by each ancestor's bounds in turn. A hidden
    // ancestor answers an empty rectangle, which leaves nothing for the views below it.
    return _superview ? bounds().intersection(convertRectFromView(_superview->visibleRect(), _superview)) : bounds();
}

// Coordinates

DWPoint PNView::convertPointFromView(DWPoint point, const PNView* view) const {
    return mappingBetween(view, this).apply(point);
}

DWRect PNView::convertRectFromView(const DWRect& rect, const PNView* view) const {
    return mappingBetween(view, this).apply(rect);
}

DWRect PNView::convertRectToView(const DWRect& rect, const PNView* view) const {
    return mappingBetween(this, view).apply(rect);
}

DWRect PNView::convertRectToScreen(const DWRect& rect) const {
    return _window ? _window->convertRectToScreen(convertRectToView(rect, nullptr)) : DWRect();
}

double PNView::backingScaleFactor() const {
    return _window ? _window->backingScaleFactor() : 1;
}

// Aligns the edges in the window's coordinates, where the pixel grid lies, and converts back. At
// scale 2, edges at 10.3 and 20.3 are pixels 20.6 and 40.6: inward gives 10.5 and 20, outward 10
// and 20.5, nearest 10.5 and 20.5.
DWRect PNView::backingAlignedRect(const DWRect& rect, PNAlignmentOptions options) const {
    const double scale = backingScaleFactor();
    const auto align = [&](double edge, bool isMinimum) {
        // An edge that is on a pixel but for rounding errors stays there.
        const double pixels = edge * scale;
        // Without the tolerance, an edge at pixel 20.0000001 could be pushed up to 21. Adding a
        // half and taking the floor sends halves upward on both sides of zero, where `std::round`
        // would send them away from it.
        if (options == PNAlignmentOptions::AllEdgesNearest || std::abs(pixels - std::round(pixels)) < 1e-6)
            return std::floor(pixels + 0.5) / scale;
        // Inward raises the minimum edge and lowers the maximum one; outward does the reverse.
        const bool goesUp = isMinimum == (options == PNAlignmentOptions::AllEdgesInward);
        return (goesUp ? std::ceil(pixels) : std::floor(pixels)) / scale;
    };
    const DWRect inWindow = convertRectToView(rect, nullptr);
    const DWPoint low{align(inWindow.minX(), true), align(inWindow.minY(), true)};
    const DWPoint extent = DWPoint{align(inWindow.maxX(), false), align(inWindow.maxY(), false)} - low;
    // Inward alignment can make the edges cross: at scale 1, 10.2 to 10.4 becomes 11 to 10. The
    // extent is then zero rather than negative.
    return convertRectFromView({low.x, low.y, std::fmax(extent.x, 0), std::fmax(extent.y, 0)}, nullptr);
}

// Rounds the width by itself and not the far edge. At scale 1, a width of 5.4 is 5 wherever the
// rectangle starts; rounding both edges would give 6 from 10.3 and 5 from 10.7.
DWRect PNView::centerScanRect(const DWRect& rect) const {
    const double scale = backingScaleFactor();
    const auto align = [scale](double value) { return std::floor(value * scale + 0.5) / scale; };
    const DWRect inWindow = convertRectToView(rect, nullptr);
    return convertRectFromView(
        {align(inWindow.minX()), align(inWindow.minY()), align(inWindow.width()), align(inWindow.height())}, nullptr);
}

// Layout

void PNView::setAutoresizingMask(PNAutoresizingMask mask) {
    _autoresizingMask = mask;
    PNLayoutSystem::setNeedsSolve(*this);
}

void PNView::resizeSubviewsWithOldSize(DWSize oldSize) {
    const DWSize growth{_frame.width() - oldSize.width, _frame.height() - oldSize.height};
    // Iterates over a copy, which keeps the subviews alive and the loop valid if a `setFrame`
    // override changes the tree.
    for (const auto& subview : Views(_subviews)) {
        const PNAutoresizingMask mask = subview->_autoresizingMask;
        // Views placed by constraints are left out, as their frames come from the layout system.
        if (mask == PNAutoresizingMask::NotSizable || !subview->translatesAutoresizingMaskIntoConstraints())
            continue;
        const DWRect frame = subview->_frame;
        const AutoresizingShares across(mask, frame, oldSize, PNLayoutOrientation::Horizontal);
        const AutoresizingShares upright(mask, frame, oldSize, PNLayoutOrientation::Vertical);
        // Each share is the part of the growth that goes to the origin or the length. When the
        // superview shrinks by 50, a width of 30 with a share of 1 stops at 0 instead of reaching
        // -20.
        subview->setFrame({frame.minX() + growth.width * across.origin, frame.minY() + growth.height * upright.origin,
                           std::fmax(frame.width() + growth.width * across.length, 0),
                           std::fmax(frame.height() + growth.height * upright.length, 0)});
    }
}

void PNView::setNeedsLayout(bool needsLayout) {
    if (!PNAssertMainThread())
        return;
    _needsLayout = needsLayout;
    // Clearing touches only this view's own flag. The subtree marks stay, since a descendant may
    // still need layout.
    if (!needsLayout)
        return;
    // `runLayoutPass` turns back at a view without this mark, so the whole way from the root must
    // carry it.
    for (PNView* view = this; view; view = view->_superview)
        view->_subtreeNeedsLayout = true;
    if (_window)
        _window->setNeedsUpdate();
}

// Leaves the view's own `_needsLayout` and `_needsDisplay` alone; it only makes sure that the next
// passes get as far as this view.
void PNView::scheduleUpdate() {
    for (PNView* view = this; view; view = view->_superview)
        view->_subtreeNeedsLayout = view->_subtreeNeedsDisplay = true;
    if (_window) {
        _window->setNeedsUpdate();
        Pointer::shared().setNeedsTracking();
    }
}

void PNView::runLayoutPass() {
    // Both flags are cleared before the work they stand for, so that a mark set during `layout`
    // survives for a later pass.
    if (!std::exchange(_subtreeNeedsLayout, false))
        return;
    // Chosen before any callback runs, so that `viewWillLayout` and `viewDidLayout` come as a
    // pair. The controller hears nothing when only descendants need layout.
    const auto controller = PNRetain(_needsLayout ? _viewController : nullptr);
    if (controller)
        controller->viewWillLayout();
    if (std::exchange(_needsLayout, false))
        layout();
    // Comes after `layout`, which may resize subviews and so mark them; they are then laid out in
    // the same pass. `viewDidLayout` waits until they are done.
    for (const auto& subview : Views(_subviews))
        subview->runLayoutPass();
    if (controller)
        controller->viewDidLayout();
}

void PNView::layout() {}

bool PNView::inLiveResize() const {
    return _window && _window->inLiveResize();
}

PNUserInterfaceLayoutDirection PNView::userInterfaceLayoutDirection() const {
    if (_layoutDirection)
        return *_layoutDirection;
    return _superview ? _superview->userInterfaceLayoutDirection()
                      : PNApplication::shared().userInterfaceLayoutDirection();
}

void PNView::setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection direction) {
    _layoutDirection = direction;
    PNLayoutSystem::setNeedsSolve(*this);
    // Descendants may inherit the direction, so the whole subtree is marked, including views that
    // have set their own.
    visitSubtree([](PNView& view) {
        view.setNeedsLayout();
        view.setNeedsDisplay();
    });
}
