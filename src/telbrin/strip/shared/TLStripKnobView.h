#pragma once

#include "platform/toolkit/PNView.h"

class TLPlayerLayer;
class TLThumbnail;
class TLTimer;

/// The knob of a strip slider: a narrow white bar that expands while it is held, into a preview of the video when it
/// has a thumbnail and else into a wider bar. Its frame leaves room for the preview on either side of its body, which
/// is the alignment rectangle.
///
/// Key: "expandAnimationProgress". Main thread.
class TLStripKnobView : public PNView {
    PN_OBJECT(TLStripKnobView, PNView);

public:
    static constexpr double bodyWidth = 6;
    static constexpr double previewWidth = 72;
    static constexpr double previewGrowth = previewWidth - bodyWidth;

    const std::shared_ptr<TLThumbnail>& thumbnail() const { return _thumbnail; }
    void setThumbnail(std::shared_ptr<TLThumbnail> thumbnail);
    /// Shows the video over the thumbnail. It is in the knob from an expansion until the collapse has ended.
    const std::shared_ptr<TLPlayerLayer>& scrubPlayerLayer() const { return _scrubPlayerLayer; }
    void setScrubPlayerLayer(std::shared_ptr<TLPlayerLayer> layer);

    bool isExpanded() const { return _isExpanded; }
    /// Animated. False also calls off an expansion that is pending.
    void setExpanded(bool isExpanded);
    /// Waits just so long that a tap does not expand the knob. Does nothing while it waits or is expanded.
    void expandAfterDelay();
    /// From 0, collapsed, to 1.
    double expandAnimationProgress() const { return _expandAnimationProgress; }
    void setExpandAnimationProgress(double progress);
    /// The share of the growth that goes to the left.
    double normalizedCenteringValue() const { return _normalizedCenteringValue; }
    void setNormalizedCenteringValue(double value);

    /// The part that is seen, and that grows.
    const std::shared_ptr<PNView>& expandableInnerKnobView() const { return _innerView; }

    PNEdgeInsets alignmentRectInsets() const override { return {.left = previewGrowth, .right = previewGrowth}; }
    std::shared_ptr<LMBasicAnimation> defaultAnimationForKey(std::string_view key) const override;

protected:
    explicit TLStripKnobView(const DWRect& frame) : Base(frame) {}
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void insertScrubPlayerLayer();
    void removeScrubPlayerLayer();
    void animationDidEnd();
    void updateCornerRadii();
    void updateInnerKnobViewConstraints();
    void updateLayerContents();

    bool _isExpanded = false;
    double _expandAnimationProgress = 0;
    double _normalizedCenteringValue = 0;
    std::shared_ptr<TLTimer> _expandTimer;
    std::int64_t _animationCount = 0;

    std::shared_ptr<TLThumbnail> _thumbnail;
    std::shared_ptr<TLPlayerLayer> _scrubPlayerLayer;
    /// Black, and so the outline of the content view within it.
    std::shared_ptr<PNView> _innerView;
    std::shared_ptr<PNView> _contentView;
    std::shared_ptr<PNLayoutConstraint> _innerLeftConstraint;
    std::shared_ptr<PNLayoutConstraint> _innerRightConstraint;
};
