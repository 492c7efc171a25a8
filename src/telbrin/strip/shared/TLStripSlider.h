#pragma once

#include "platform/runtime/PNNumbers.h"
#include "telbrin/strip/shared/TLStripKnobView.h"
#include "telbrin/strip/shared/TLStripWaveform.h"

class TLStripElapsedTimeView;
class TLStripTrackView;
class TLTimeFormatter;

/// The timeline of the control strip: a track view, a knob at the current value and, while the user scrubs, that
/// value as a time. It knows nothing of players; a value that the user chooses goes out through the "currentValue"
/// binding. It follows one touch at a time:
///
///     idle --- touch on the knob, or anywhere when taps do not skip ---> scrubbing
///     idle --- any other touch ---> pending --- moves ---> scrubbing
///     pending --- lifts ---> skip, idle
///
/// Lifting, cancelling, a change of the range and leaving the screen all lead back to idle.
///
/// Keys: "minValue", "maxValue", "currentValue", "trackView", "scrubPlayerLayer". Main thread.
class TLStripSlider : public PNView {
    PN_OBJECT(TLStripSlider, PNView);

public:
    static constexpr double skipDuration = 15;
    static constexpr double distanceRequiredToStartScrubbing = 2;

    /// A new range leaves the value as it is.
    double minValue() const { return _minValue; }
    void setMinValue(double value) { setRangeLimit("minValue", _minValue, value); }
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value) { setRangeLimit("maxValue", _maxValue, value); }
    /// Kept within the range. NaN at first and while `maxValue` is, and then there is no knob.
    double currentValue() const { return _currentValue; }
    void setCurrentValue(double value);

    const std::shared_ptr<TLStripTrackView>& trackView() const { return _trackView; }
    void setTrackView(std::shared_ptr<TLStripTrackView> trackView);
    const std::shared_ptr<TLStripKnobView>& knobView() const { return _knobView; }
    std::shared_ptr<TLPlayerLayer> scrubPlayerLayer() const { return _knobView->scrubPlayerLayer(); }
    void setScrubPlayerLayer(std::shared_ptr<TLPlayerLayer> layer);
    /// For the bars left of the knob. Nothing stands for the default.
    PNColor audioWaveformColor() const { return _audioWaveformColor; }
    void setAudioWaveformColor(std::optional<PNColor> color);

    bool showsElapsedTime() const { return _elapsedTimeView != nullptr; }
    void setShowsElapsedTime(bool shows);
    bool shouldSkipForwardOrBackwardWhenTapped() const { return _skipsWhenTapped; }
    void setShouldSkipForwardOrBackwardWhenTapped(bool skips) { _skipsWhenTapped = skips; }
    /// Otherwise the frame is wider than the alignment rectangle, so that a centred preview can overhang the track.
    bool keepsExpandedKnobWithinBounds() const { return _keepsKnobWithinBounds; }
    void setKeepsExpandedKnobWithinBounds(bool keeps);

    void setFrameSize(DWSize size) override;
    PNEdgeInsets alignmentRectInsets() const override;

    void touchesBeganWithEvent(const PNEvent& event) override;
    void touchesMovedWithEvent(const PNEvent& event) override;
    void touchesEndedWithEvent(const PNEvent& event) override;
    void touchesCancelledWithEvent(const PNEvent& event) override;

    DWRect accessibilityFrame() const override;
    DWPoint accessibilityActivationPoint() const override;
    PNValue accessibilityValue() const override;
    PNValue accessibilityMinValue() const override;
    PNValue accessibilityMaxValue() const override;
    /// The time spelled out.
    std::string accessibilityValueDescription() const override;
    bool accessibilityPerformIncrement() override { return stepBy(1); }
    bool accessibilityPerformDecrement() override { return stepBy(-1); }

protected:
    TLStripSlider(const DWRect& frame, std::shared_ptr<TLStripKnobView> knobView);
    void didConstruct() override;
    void updateConstraints() override;
    void viewDidMoveToWindow() override { endTouch(); }
    void viewDidHide() override { endTouch(); }

    /// The value's place in the range, from 0 to 1. NaN for no value or an empty range.
    double normalizedCurrentValue() const;

    // What the generations do differently

    /// False refuses the touch. Each true is followed by one `didStopTracking`.
    virtual bool willStartTracking() = 0;
    virtual void didStopTracking() = 0;
    /// A touch at `position`, from 0 to 1, is about to set `value`.
    virtual void updateKnobThumbnail(double position, double value) = 0;
    virtual std::shared_ptr<TLTimeFormatter> makeShadowTimeFormatter() const = 0;

private:
    struct TrackedTouch {
        std::int64_t identity;
        DWPoint startLocation;
        /// From the left edge of the knob's body to the finger.
        double offset;
        bool isScrubbing;
    };

    static void declareKeys(PNKeys<Self>& keys);

    double alignedWidth() const { return alignmentRectForFrame(frame()).width(); }
    double trackLength() const { return alignedWidth() - TLStripKnobView::bodyWidth; }
    void setRangeLimit(std::string_view key, double& limit, double value);
    void chooseValue(double value);
    bool stepBy(double steps);
    void updateKnob();
    void updateWaveformColor();
    void placeElapsedTime();

    // TLStripSliderTouches.cpp
    std::optional<DWPoint> trackedLocation(const PNEvent& event, PNTouchPhase phases) const;
    double normalizedValueForTouch(DWPoint location) const;
    void scrubTo(DWPoint location);
    void skipToward(DWPoint location);
    void stopTracking();
    void endTouch();

    double _minValue = 0;
    double _maxValue = 0;
    double _currentValue = PNNaN;
    bool _skipsWhenTapped = false;
    bool _keepsKnobWithinBounds = false;
    PNColor _audioWaveformColor = TLStripWaveform::defaultWaveformColor();
    std::optional<TrackedTouch> _touch;

    std::shared_ptr<TLStripTrackView> _trackView;
    const std::shared_ptr<TLStripKnobView> _knobView;
    std::shared_ptr<PNLayoutConstraint> _knobPositionConstraint;
    std::shared_ptr<TLStripElapsedTimeView> _elapsedTimeView;
    std::shared_ptr<PNLayoutConstraint> _elapsedTimeConstraint;
    bool _showsElapsedTimeRightOfTheKnob = false;
    PNObservations _observations;
};
