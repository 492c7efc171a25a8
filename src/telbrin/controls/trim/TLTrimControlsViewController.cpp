/*
 * Keeps a trim selection in step with the minimum and maximum times of a player controller, and
 * ends in a trim, a cancel or an abandon. Outside tracking the selection copies the controller's
 * times. Once a handle moves, the set holds the selection itself and lifts the controller's limits
 * with NaN; the end of tracking writes the selection back. The times found at first are kept for
 * cancel, and the item's own end times for abandon.
 */
#include "telbrin/controls/trim/TLTrimControlsViewController.h"

#include "platform/media/playback/TLPlayerItem.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/utilities/TLLogging.h"

void TLTrimControlsViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("delegate", &Self::delegate, &Self::setDelegate);
    keys.add("maximumSelectionDuration", &Self::maximumSelectionDuration, &Self::setMaximumSelectionDuration);
    keys.add("selectionStart", &Self::selectionStart, &Self::setSelectionStart);
    keys.add("selectionEnd", &Self::selectionEnd, &Self::setSelectionEnd);
    keys.add("originalMinTime", &Self::originalMinTime, &Self::setOriginalMinTime);
    keys.add("originalMaxTime", &Self::originalMaxTime, &Self::setOriginalMaxTime);
    // The button's state is computed, not stored, so each value that it compares is listed here.
    keys.add("enableTrimButton", &Self::enableTrimButton)
        .dependsOn("originalMinTime", "selectionStart", "originalMaxTime", "selectionEnd", "maximumSelectionDuration");
    keys.add("preferredTrimViewStyle", &Self::preferredTrimViewStyle);
    keys.add("timeResolver", &Self::timeResolver);
    keys.add("trimView", &Self::trimView);
    keys.add("buttonsContainerView", &Self::buttonsContainerView);
    keys.action("trim:", &Self::trim);
    keys.action("cancel:", &Self::cancel);
}

void TLTrimControlsViewController::didConstruct() {
    Base::didConstruct();
    // Originals are saved when a controller arrives; its time limits are followed separately, as
    // they can change later.
    _observations += observe("playerController", [this] { saveOriginalTimes(); });
    for (const char* keyPath : {"playerController.minTime", "playerController.maxTime"})
        _observations += observe(keyPath, [this] { followControllerTimes(); });
}

void TLTrimControlsViewController::setDelegate(std::weak_ptr<TLTrimControlsViewControllerDelegate> delegate) {
    assign("delegate", _delegate, std::move(delegate));
}

// Tracking ends while the old host is still in place, so that the selection is written to the
// controller it belongs to.
void TLTrimControlsViewController::setPlayerView(const std::shared_ptr<TLPlayerControlsHost>& view) {
    if (view != playerView())
        finishTracking();
    Base::setPlayerView(view);
}

// view() comes first because the trim view does not exist until the view has been loaded.
const std::shared_ptr<TLTrimView>& TLTrimControlsViewController::trimView() {
    view();
    return _trimView;
}

const std::shared_ptr<PNView>& TLTrimControlsViewController::buttonsContainerView() {
    view();
    return _buttonsContainerView;
}

// The selection

// Only the handles keep to the limit, as they move. The selection that the set starts with stays as it is.
void TLTrimControlsViewController::setMaximumSelectionDuration(double duration) {
    assign("maximumSelectionDuration", _maximumSelectionDuration, duration);
}

// A run of key presses may begin on the playhead and go on to a handle.
void TLTrimControlsViewController::setSelectionStart(double time) {
    holdSelection();
    assign("selectionStart", _selectionStart, time);
}

void TLTrimControlsViewController::setSelectionEnd(double time) {
    holdSelection();
    assign("selectionEnd", _selectionEnd, time);
}

// With a limit set, Trim is enabled even for an untouched selection. Without one, originals of 0
// and 60 and a selection from 0 to 60 disable it, and moving the start to 5 enables it.
bool TLTrimControlsViewController::enableTrimButton() const {
    return _originalMinTime != _selectionStart || _originalMaxTime != _selectionEnd ||
           !std::isnan(_maximumSelectionDuration);
}

void TLTrimControlsViewController::saveOriginalTimes() {
    const auto controller = playerController();
    // The exchange stores the new controller in either case. One that went away and came back is
    // recognized, so times already trimmed do not replace the originals.
    if (!controller || std::exchange(_originalController, controller).lock() == controller)
        return;
    setOriginalMinTime(controller->minTime());
    setOriginalMaxTime(controller->maxTime());
    // A set meets its host's next controller before it is abandoned.
    if (const auto item = controller->currentItem(); item && _originalItem.item.expired())
        _originalItem = {item, item->reversePlaybackEndTime(), item->forwardPlaybackEndTime()};
}

// Assigns directly rather than through the setters, which would call holdSelection and lift the
// controller's limits while the playhead is being tracked.
void TLTrimControlsViewController::followControllerTimes() {
    if (const auto controller = playerController(); controller && !_holdsSelection) {
        assign("selectionStart", _selectionStart, controller->minTime());
        assign("selectionEnd", _selectionEnd, controller->maxTime());
    }
}

// Acts once per tracking run. The flag is raised before the times become NaN; otherwise
// followControllerTimes would copy the NaN into the selection.
void TLTrimControlsViewController::holdSelection() {
    if (_trackedPart != TLTrimViewPart::None && !std::exchange(_holdsSelection, true))
        setControllerTimes(PNNaN, PNNaN);
}

// An abandoned set no longer touches the controller, which may by then serve something else.
void TLTrimControlsViewController::setControllerTimes(double minTime, double maxTime) {
    if (const auto controller = playerController(); controller && !_isAbandoned) {
        controller->setMinTime(minTime);
        controller->setMaxTime(maxTime);
    }
}

// Actions

void TLTrimControlsViewController::trim() {
    // The delegate may let go of the set during its callback, so it is kept alive until the method
    // returns.
    const auto keepAlive = PNRetain(this);
    // Ends tracking before the delegate is told, so that it finds the selection in the controller
    // and not NaN.
    finishTracking();
    if (const auto delegate = this->delegate())
        delegate->trimControlsViewControllerDidTrim(*this);
}

void TLTrimControlsViewController::cancel() {
    const auto keepAlive = PNRetain(this);
    // This must come before the originals are restored: trimViewDidStopTracking writes the
    // selection to the controller and would overwrite them.
    finishTracking();
    setControllerTimes(_originalMinTime, _originalMaxTime);
    if (const auto delegate = this->delegate())
        delegate->trimControlsViewControllerDidCancel(*this);
}

// Restores the end times on the item itself, without going through the controller, then tells the
// delegate by way of cancel. An item that no longer exists is skipped.
void TLTrimControlsViewController::abandon() {
    const auto keepAlive = PNRetain(this);
    // Set first, so that neither the end of tracking nor cancel writes times to the controller.
    _isAbandoned = true;
    if (const auto item = _originalItem.item.lock()) {
        item->setReversePlaybackEndTime(_originalItem.reverseEndTime);
        item->setForwardPlaybackEndTime(_originalItem.forwardEndTime);
    }
    cancel();
}

// Tracking

void TLTrimControlsViewController::finishTracking() {
    if (const auto view = _trackingView.lock())
        view->finishTracking();
}

void TLTrimControlsViewController::trimViewWillStartTracking(TLTrimView& view, TLTrimViewPart part) {
    if (_trackedPart != TLTrimViewPart::None)
        TLLog(PNLogType::Error, "%@ called, but a trim view is already tracking.",
              TLLogMethodProem(TLProem::withoutAddress(this)));
    // A second start is logged but still takes over. The part is stored before holdSelection,
    // which does nothing while it is None.
    _trackedPart = part;
    _trackingView = PNWeak(&view);
    // A handle holds the selection at once. For the playhead the limits stay until a selection
    // setter is called.
    if (TLTrimViewPartIsHandle(part))
        holdSelection();
}

// A mismatched stop is logged, yet the state is reset all the same, so the next run starts clear.
void TLTrimControlsViewController::trimViewDidStopTracking(TLTrimView&, TLTrimViewPart part) {
    const auto proem = TLProem::withoutAddress(this);
    if (_trackedPart == TLTrimViewPart::None)
        TLLog(PNLogType::Error, "%@ called, but no trim view is tracking.", TLLogMethodProem(proem));
    else if (part != _trackedPart)
        TLLog(PNLogType::Error, "%@ called with unexpected trim view part.", TLLogMethodProem(proem));

    // Written while the selection is still held. With the flag lowered first, setting a minimum of
    // 3 would let the observer copy a maximum that is still NaN into selectionEnd.
    if (_holdsSelection)
        setControllerTimes(_selectionStart, _selectionEnd);
    _holdsSelection = false;
    _trackedPart = TLTrimViewPart::None;
    _trackingView.reset();
}

// The time shows on the screen also when it is the control strip's view that tracks.
void TLTrimControlsViewController::trimViewShowTimeIndicatorPopoverWithValue(TLTrimView&, double value) {
    trimView()->showTimeIndicatorPopoverWithValue(value);
}

void TLTrimControlsViewController::trimViewDidChangeTimeIndicatorPopoverValue(TLTrimView&, double value) {
    trimView()->updateTimeIndicatorPopoverWithValue(value);
}

void TLTrimControlsViewController::trimViewHideTimeIndicatorPopover(TLTrimView&) {
    trimView()->hideTimeIndicatorPopover();
}

// A width of 400 and a zoom factor of 2 give a resolution of 800. The width is that of the set's
// own view, whichever trim view reports the zoom; before layout it is 0 and the old resolution
// stays.
void TLTrimControlsViewController::trimViewDidZoomBy(TLTrimView&, double zoomFactor) {
    if (const double width = view()->frame().width(); width > 0)
        timeResolver()->setResolution(width * zoomFactor);
}
