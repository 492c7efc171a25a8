#pragma once

#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/PNView.h"
#include "telbrin/trim/TLTrimViewTypes.h"

#include <array>

class LMGradientLayer;
class TLTimeIndicatorPopover;
class TLTrackViewController;
class TLTrimSelectionView;
class TLTrimTracksView;
class TLTrimViewTracker;
class TLTrimViewZoom;
struct TLTrimViewGeometry;

/// The timeline of trimming: previews of the tracks, a selection between two handles, and a playhead.
///
/// The user moves these three *parts* with the mouse, a finger, the arrow keys or a screen reader. Such a change keeps
/// the values in order and is written back through their bindings, while the setters store whatever they are given.
/// Holding a handle still zooms in around it until it is let go. `TLTrimViewTracker` follows the user, and
/// `TLTrimViewZoom` moves the time axis.
///
/// Times are in seconds. Each getter with a setter is a key. Main thread.
class TLTrimView : public PNView {
    PN_OBJECT(TLTrimView, PNView);

public:
    using TrackViewControllers = std::vector<std::shared_ptr<TLTrackViewController>>;

    explicit TLTrimView(const DWRect& frame = {});
    ~TLTrimView() override;

    TLTrimViewStyle style() const { return _style; }
    /// Ignores a number that is no style.
    void setStyle(TLTrimViewStyle style);
    /// Their views are stacked from the bottom up.
    const TrackViewControllers& trackViewControllers() const;
    void setTrackViewControllers(TrackViewControllers controllers);
    std::shared_ptr<TLTrimViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLTrimViewDelegate> delegate) { assign("delegate", _delegate, std::move(delegate)); }

    // Values

    double minValue() const { return _minValue; }
    void setMinValue(double value) { assignShown("minValue", _minValue, value); }
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value) { assignShown("maxValue", _maxValue, value); }
    double currentValue() const { return _currentValue; }
    void setCurrentValue(double value) { assignShown("currentValue", _currentValue, value); }
    double selectionStart() const { return _selectionStart; }
    void setSelectionStart(double value) { assignShown("selectionStart", _selectionStart, value); }
    double selectionEnd() const { return _selectionEnd; }
    void setSelectionEnd(double value) { assignShown("selectionEnd", _selectionEnd, value); }
    /// A handle that would make the selection longer pulls the other one along. NaN, as at first, is no limit.
    double maximumSelectionDuration() const { return _maximumSelectionDuration; }
    void setMaximumSelectionDuration(double duration);
    /// Decides how far the view zooms in. 0 and NaN count as 30.
    double nominalFrameRate() const { return _nominalFrameRate; }
    void setNominalFrameRate(double rate) { assign("nominalFrameRate", _nominalFrameRate, rate); }

    // The time axis. The setters are the steps of the view's own animations.

    double zoomFactor() const;
    /// Has no effect outside a zoom.
    void setZoomFactor(double factor);
    double offset() const;
    void setOffset(double offset);
    double displayedMinValue() const { return offset(); }
    double displayedMaxValue() const;

    /// Ends at once whatever tracking is going on, as if the user had let go.
    void finishTracking();

    // The popover that shows a time above its place, for the delegate to call

    void showTimeIndicatorPopoverWithValue(double value);
    void updateTimeIndicatorPopoverWithValue(double value);
    void hideTimeIndicatorPopover();
    /// Null until it is first shown.
    const std::shared_ptr<TLTimeIndicatorPopover>& timeIndicatorPopover() const { return _popover; }

    /// Where the parts lie, as the values are now.
    TLTrimViewGeometry geometry() const;

    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

    void setFrameSize(DWSize size) override;
    PNView* hitTest(DWPoint point) override;
    bool mouseDownCanMoveWindow() const override { return false; }
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const PNEvent& event) override;
    void mouseDown(const PNEvent& event) override;
    void touchesBeganWithEvent(const PNEvent& event) override;
    void touchesMovedWithEvent(const PNEvent& event) override;
    void touchesEndedWithEvent(const PNEvent& event) override;
    void touchesCancelledWithEvent(const PNEvent& event) override { touchesEndedWithEvent(event); }

    /// The view is no element itself; each part is a slider.
    Elements accessibilityChildren() override;
    std::shared_ptr<PNAccessibility> accessibilityFocusedUIElement() override;
    std::shared_ptr<PNAccessibility> accessibilityHitTest(DWPoint point) override;
    std::shared_ptr<PNAccessibility> indicatorAccessibilityElementForPart(TLTrimViewPart part);

protected:
    void didConstruct() override;
    void layout() override;
    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidChangeFocus() override { updateFocusRingVisibility(); }

private:
    friend TLTrimViewPart TLTrimViewFocusedPart(const TLTrimView&);
    friend void TLTrimViewSetValueForPartWithValidation(TLTrimView&, TLTrimViewPart, double);

    static void declareKeys(PNKeys<Self>& keys);
    void assignShown(std::string_view key, double& field, double value);

    // TLTrimViewKeyboard.cpp
    bool handleKey(char32_t key);
    bool moveFocus(int step);
    void updateFocusRingVisibility();

    // TLTrimViewLayout.cpp
    void buildSubviews();
    void layOutFocusRings(const TLTrimViewGeometry& geometry);
    void layOutEdgeFades(const TLTrimViewGeometry& geometry);

    TLTrimViewStyle _style = TLTrimViewStyle::Small;
    double _minValue = 0;
    double _maxValue = 1;
    double _currentValue = 0.5;
    double _selectionStart = 0;
    double _selectionEnd = 1;
    double _maximumSelectionDuration = PNNaN;
    double _nominalFrameRate = 0;
    TLTrimViewPart _focusedPart = TLTrimViewPart::SelectionStart;
    std::weak_ptr<TLTrimViewDelegate> _delegate;

    const std::unique_ptr<TLTrimViewZoom> _zoom;
    const std::unique_ptr<TLTrimViewTracker> _tracker;
    std::shared_ptr<TLTimeIndicatorPopover> _popover;

    struct {
        std::shared_ptr<PNView> clip;
        std::shared_ptr<LMGradientLayer> clipMask;
        std::shared_ptr<TLTrimTracksView> tracks;
        std::shared_ptr<PNView> leftDimmer;
        std::shared_ptr<PNView> rightDimmer;
        std::shared_ptr<PNView> playhead;
        std::shared_ptr<PNView> selectionContainer;
        std::shared_ptr<LMGradientLayer> selectionMask;
        std::shared_ptr<TLTrimSelectionView> selection;
        /// Of the start handle, the end handle and the playhead.
        std::array<std::shared_ptr<PNView>, 3> focusRings;
    } _views;
};

/// The nearest trim view above `view`, or null.
TLTrimView* TLEnclosingTrimView(const PNView& view);

/// The part that the arrow keys move. None for a view without a focus ring.
TLTrimViewPart TLTrimViewFocusedPart(const TLTrimView& view);
/// NaN for what is no part.
double TLTrimViewValueForPart(const TLTrimView& view, TLTrimViewPart part);
/// Moves a part as the user would, as far as it can go. Changes less than half a second apart make one tracking.
void TLTrimViewSetValueForPartWithValidation(TLTrimView& view, TLTrimViewPart part, double value);
/// The same by a twentieth of the range, backward for a negative direction.
void TLTrimViewNudgePartInDirection(TLTrimView& view, TLTrimViewPart part, int direction);
/// Where a screen reader finds a part: its place in the whole range, whatever the zoom.
DWRect TLTrimViewRectForPart(const TLTrimView& view, TLTrimViewPart part);
/// Empty for what is no part.
std::string TLTrimViewDescriptionForPart(const TLTrimView& view, TLTrimViewPart part);
