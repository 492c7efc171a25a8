#include "platform/toolkit/controls/PNScrollView.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/controls/private/FlippedView.h"

namespace {

/// How far a press moves before it is no longer a click.
constexpr double dragThreshold = 8;
constexpr double pointsPerWheelNotch = 40;

/// The least move of the span from `start` to `end` that brings `low` to `high` into it.
double shiftToShow(double start, double end, double low, double high) {
    return std::fmin(low - start, std::fmax(high - end, 0));
}

} // namespace

PNScrollView::PNScrollView(const DWRect& frame) : PNView(frame), _contentView(PNMake<FlippedView>()) {}

void PNScrollView::didConstruct() {
    Base::didConstruct();
    _contentView->setClipsToBounds(true);
    _contentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_contentView);
    _contentView->pinEdgesTo(*this);
}

PNScrollView* PNScrollView::enclosing(const PNView& view) {
    for (PNView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        if (auto* scrollView = dynamic_cast<PNScrollView*>(ancestor))
            return scrollView;
    return nullptr;
}

void PNScrollView::setDocumentView(std::shared_ptr<PNView> view) {
    _documentObservation.cancel();
    if (_documentView)
        _documentView->removeFromSuperview();
    _documentView = std::move(view);
    _contentView->setBoundsOrigin({});
    if (!_documentView)
        return;
    _contentView->addSubview(_documentView);
    // Not required: a document that keeps its own frame overrules them.
    PNLayoutConstraint::activate({(_documentView->leadingAnchor() == _contentView->leadingAnchor())->withPriority(999),
                                  (_documentView->topAnchor() == _contentView->topAnchor())->withPriority(999)});
    _documentObservation = _documentView->observe("frame", [this] { setNeedsLayout(); });
}

void PNScrollView::layout() {
    Base::layout();
    scrollToPoint(origin());
}

DWPoint PNScrollView::constrained(DWPoint origin) const {
    const DWRect home{{}, bounds().size};
    const DWRect reach = _documentView ? home.unionWith(_documentView->frame()) : home;
    return {PNClamp(origin.x, reach.minX(), reach.maxX() - home.width()),
            PNClamp(origin.y, reach.minY(), reach.maxY() - home.height())};
}

void PNScrollView::scrollToPoint(DWPoint point) {
    _contentView->setBoundsOrigin(constrained({std::round(point.x), std::round(point.y)}));
}

void PNScrollView::scrollToShow(const PNView& view) {
    const DWRect shown = _contentView->bounds();
    const DWRect wanted = _contentView->convertRectFromView(view.bounds(), &view);
    scrollToPoint(origin() + DWPoint{shiftToShow(shown.minX(), shown.maxX(), wanted.minX(), wanted.maxX()),
                                     shiftToShow(shown.minY(), shown.maxY(), wanted.minY(), wanted.maxY())});
}

void PNScrollView::scrollWheel(const PNEvent& event) {
    const double factor = event.hasPreciseScrollingDeltas ? 1 : pointsPerWheelNotch / PNEvent::wheelNotch;
    DWPoint delta{event.scrollingDeltaX * factor, event.scrollingDeltaY * factor};
    // Most wheels only turn one way, and a single row has to follow that.
    if (delta.x == 0 && _documentView && _documentView->frame().height() <= bounds().height())
        std::swap(delta.x, delta.y);
    scrollToPoint(origin() - delta);
}

void PNScrollView::beginDrag(const PNEvent& event) {
    _drag = {event.locationInWindow, origin()};
}

bool PNScrollView::continueDrag(const PNEvent& event) {
    const DWPoint moved = event.locationInWindow - _drag.startLocation;
    const DWPoint target = constrained(_drag.startOrigin + DWPoint{-moved.x, moved.y});
    const DWPoint travel = target - _drag.startOrigin;
    _drag.isScrolling |= std::hypot(travel.x, travel.y) >= dragThreshold;
    if (_drag.isScrolling)
        scrollToPoint(target);
    return _drag.isScrolling;
}
