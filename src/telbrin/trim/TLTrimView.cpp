/*
 * Stores the values of the trim view and hands the moving parts of the work to its helpers. Mouse
 * and touch events go to the tracker, as do changes of a part's value from outside the pointer;
 * zoom factor and offset live in the zoom object, and the track controllers in the tracks view. A
 * change to a displayed value asks for layout, which places the parts later. The setters do not
 * check values against each other, whereas the functions at the end go through the tracker, which
 * does.
 */
#include "telbrin/trim/TLTrimView.h"

#include "telbrin/trim/TLTimeIndicatorPopover.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimLeafViews.h"
#include "telbrin/trim/TLTrimTracksView.h"
#include "telbrin/trim/TLTrimViewGeometry.h"
#include "telbrin/trim/TLTrimViewTracker.h"
#include "telbrin/trim/TLTrimViewZoom.h"
#include "telbrin/utilities/TLLogging.h"

void TLTrimView::declareKeys(PNKeys<Self>& keys) {
    keys.add("minValue", &Self::minValue, &Self::setMinValue).exposedAsBinding();
    keys.add("maxValue", &Self::maxValue, &Self::setMaxValue).exposedAsBinding();
    keys.add("currentValue", &Self::currentValue, &Self::setCurrentValue).exposedAsBinding();
    keys.add("selectionStart", &Self::selectionStart, &Self::setSelectionStart).exposedAsBinding();
    keys.add("selectionEnd", &Self::selectionEnd, &Self::setSelectionEnd).exposedAsBinding();
    keys.add("maximumSelectionDuration", &Self::maximumSelectionDuration, &Self::setMaximumSelectionDuration);
    keys.add("nominalFrameRate", &Self::nominalFrameRate, &Self::setNominalFrameRate);
    keys.add("zoomFactor", &Self::zoomFactor, &Self::setZoomFactor);
    // A zoom can move the offset without a call to `setOffset()`, so observers of the offset are
    // also told when the zoom factor changes.
    keys.add("offset", &Self::offset, &Self::setOffset).dependsOn("zoomFactor");
    keys.add("style", &Self::style, &Self::setStyle);
    keys.add("trackViewControllers", &Self::trackViewControllers, &Self::setTrackViewControllers);
    keys.add("delegate", &Self::delegate, &Self::setDelegate);
}

// The tracker is given a reference to the zoom object, so `_zoom` must stay declared before
// `_tracker`: members are built in the order of declaration.
TLTrimView::TLTrimView(const DWRect& frame)
    : PNView(frame), _zoom(std::make_unique<TLTrimViewZoom>(*this)),
      _tracker(std::make_unique<TLTrimViewTracker>(*this, *_zoom)) {}

// Has to be defined here, where the zoom and tracker types are complete, because `std::unique_ptr`
// needs that to delete them.
TLTrimView::~TLTrimView() {
    TLAuditedLogProem(this);
}

// The constructor leaves the pointers in `_views` null. `setStyle()` and the accessors of the
// track controllers dereference them, so they can be used only after this.
void TLTrimView::didConstruct() {
    Base::didConstruct();
    setAcceptsTouchEvents(true);
    buildSubviews();
}

void TLTrimView::setStyle(TLTrimViewStyle style) {
    // The range check comes first, so that a number beyond the last style is never stored.
    if (style > TLTrimViewStyle::Keyrail || !assignIfChanged("style", _style, style))
        return;
    _views.selection->setTrimViewStyle(style);
    setNeedsLayout();
}

const TLTrimView::TrackViewControllers& TLTrimView::trackViewControllers() const {
    return _views.tracks->trackViewControllers();
}

void TLTrimView::setTrackViewControllers(TrackViewControllers controllers) {
    // The list lives in the tracks view and not in a field for `assign()`, so the change is
    // announced by this object, which must last until the new list is in place.
    auto change = changing("trackViewControllers");
    _views.tracks->setTrackViewControllers(std::move(controllers));
}

void TLTrimView::assignShown(std::string_view key, double& field, double value) {
    // Compared before `assign()` overwrites the field. NaN differs even from itself, so storing it
    // asks for layout each time.
    if (field != value)
        setNeedsLayout();
    assign(key, field, value);
}

void TLTrimView::setMaximumSelectionDuration(double duration) {
    assign("maximumSelectionDuration", _maximumSelectionDuration, duration);
}

// The time axis

double TLTrimView::zoomFactor() const {
    return _zoom->info().currentZoomFactor;
}

void TLTrimView::setZoomFactor(double factor) {
    auto change = changing("zoomFactor");
    _zoom->showZoomFactor(factor);
}

double TLTrimView::offset() const {
    return _zoom->info().currentOffset;
}

void TLTrimView::setOffset(double offset) {
    // Taken before `showOffset()` moves the axis, since afterwards the difference would be lost.
    // Going from 2 to 2.5 seconds gives the tracker a distance of 0.5. An unchanged, infinite or
    // NaN offset ends here without an announcement.
    const double distance = offset - this->offset();
    if (distance == 0 || !std::isfinite(distance))
        return;
    auto change = changing("offset");
    _zoom->showOffset(offset);
    _tracker->followScroll(distance);
}

double TLTrimView::displayedMaxValue() const {
    return _zoom->displayedMaxValue();
}

// Tracking

void TLTrimView::finishTracking() {
    _tracker->finish();
}

void TLTrimView::viewWillMoveToWindow(PNWindow* window) {
    Base::viewWillMoveToWindow(window);
    // Tracking must not outlast the window it began in. The window is null when the view is being
    // taken out of one.
    finishTracking();
}

PNView* TLTrimView::hitTest(DWPoint point) {
    // Answers with the view itself and never a subview, so presses on tracks, handles and playhead
    // all arrive in `mouseDown()`. The point is in the superview's coordinates, like `frame()`.
    return frame().contains(point) && !isHiddenOrHasHiddenAncestor() ? this : nullptr;
}

void TLTrimView::mouseDown(const PNEvent& event) {
    updateFocusRingVisibility(); // a click may have ended full keyboard access
    _tracker->trackMouse(event);
}

void TLTrimView::touchesBeganWithEvent(const PNEvent& event) {
    _tracker->touchesBegan(event);
}

void TLTrimView::touchesMovedWithEvent(const PNEvent& event) {
    _tracker->touchesMoved(event);
}

void TLTrimView::touchesEndedWithEvent(const PNEvent& event) {
    _tracker->touchesEnded(event);
}

// The time popover

void TLTrimView::showTimeIndicatorPopoverWithValue(double value) {
    // Made on first use and then kept, so hiding it and showing it again reuses the same popover.
    if (!_popover)
        _popover = PNMake<TLTimeIndicatorPopover>();
    _popover->updateTimeValue(value);
    _popover->showRelativeToRect(geometry().popoverPositioningRect(value), *this, PNRectEdge::MaxY);
}

void TLTrimView::updateTimeIndicatorPopoverWithValue(double value) {
    // An update never creates the popover; only showing does.
    if (!_popover)
        return;
    _popover->updateTimeValue(value);
    _popover->setPositioningRect(geometry().popoverPositioningRect(value));
}

void TLTrimView::hideTimeIndicatorPopover() {
    if (_popover)
        _popover->close();
}

// Archiving

void TLTrimView::encodeWithCoder(PNCoder& coder) {
    // Style, nominal frame rate and zoom are not written here.
    Base::encodeWithCoder(coder);
    coder.encode("TLMinValue", _minValue);
    coder.encode("TLMaxValue", _maxValue);
    coder.encode("TLCurrentValue", _currentValue);
    coder.encode("TLSelectionStart", _selectionStart);
    coder.encode("TLSelectionEnd", _selectionEnd);
    coder.encode("TLMaximumSelectionDuration", _maximumSelectionDuration);
    coder.encodeObjects("TLTrackViewControllers", trackViewControllers());
    coder.encodeConditionalObject("TLDelegate", delegate());
}

void TLTrimView::decodeWithCoder(PNCoder& coder) {
    Base::decodeWithCoder(coder);
    // Goes through the setters, so layout is requested and the track views are stacked. As they
    // store the values unchecked, a minimum above the old maximum does no harm on the way.
    setMinValue(coder.decode("TLMinValue", _minValue));
    setMaxValue(coder.decode("TLMaxValue", _maxValue));
    setCurrentValue(coder.decode("TLCurrentValue", _currentValue));
    setSelectionStart(coder.decode("TLSelectionStart", _selectionStart));
    setSelectionEnd(coder.decode("TLSelectionEnd", _selectionEnd));
    setMaximumSelectionDuration(coder.decode("TLMaximumSelectionDuration", _maximumSelectionDuration));
    setTrackViewControllers(coder.decodeObjects<TLTrackViewController>("TLTrackViewControllers"));
    setDelegate(coder.decodeConditionalObject<TLTrimViewDelegate>("TLDelegate"));
}

// Functions

TLTrimView* TLEnclosingTrimView(const PNView& view) {
    // Starts at the superview, so a trim view passed in is not its own answer.
    for (PNView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        if (auto* trimView = dynamic_cast<TLTrimView*>(ancestor))
            return trimView;
    return nullptr;
}

double TLTrimViewValueForPart(const TLTrimView& view, TLTrimViewPart part) {
    switch (part) {
    case TLTrimViewPart::SelectionStart: return view.selectionStart();
    case TLTrimViewPart::SelectionEnd: return view.selectionEnd();
    case TLTrimViewPart::CurrentValue: return view.currentValue();
    default: return PNNaN;
    }
}

void TLTrimViewSetValueForPartWithValidation(TLTrimView& view, TLTrimViewPart part, double value) {
    // The value is a wish: the tracker decides how far the part really goes.
    view._tracker->adjust(part, value);
}

void TLTrimViewNudgePartInDirection(TLTrimView& view, TLTrimViewPart part, int direction) {
    // A range of 0 to 60 seconds gives steps of 3. From 59, a step forward asks for 62 and leaves
    // it to the tracker to stop the part. A direction of 0 counts as forward.
    const double step = 0.05 * (view.maxValue() - view.minValue());
    TLTrimViewSetValueForPartWithValidation(view, part,
                                            TLTrimViewValueForPart(view, part) + (direction < 0 ? -step : step));
}
