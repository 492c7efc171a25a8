/*
 * Draws the knob as a white view inside a black one and widens it by moving two edge constraints.
 * setExpanded() animates the key "expandAnimationProgress", whose setter recomputes those
 * constraints, while the corner radii change in a layer transaction of equal length. A count of
 * running animations keeps the thumbnail on show while a collapse is still under way. The
 * thumbnail, the centering value and the progress all feed the same constraint calculation, so a
 * change to one of them takes effect in any state of the knob.
 */
#include "telbrin/strip/shared/TLStripKnobView.h"

#include "platform/graphics/PNImage.h"
#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMTransaction.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "telbrin/previews/TLThumbnail.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLTimer.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {
constexpr double plainGrowth = 24;
constexpr double outlineWidth = 1;
constexpr double expansionDelay = 0.05;
constexpr double expansionDuration = 0.07;
} // namespace

void TLStripKnobView::declareKeys(PNKeys<Self>& keys) {
    keys.add("expandAnimationProgress", &Self::expandAnimationProgress, &Self::setExpandAnimationProgress);
}

void TLStripKnobView::didConstruct() {
    Base::didConstruct();
    _innerView = TLMakeView();
    _innerView->layer()->setBackgroundColor(PNColor::blackColor());
    addSubview(_innerView);

    _contentView = TLMakeView();
    LMLayer& content = *_contentView->layer();
    content.setBackgroundColor(PNColor::whiteColor());
    content.setBorderColor(PNColor::whiteColor());
    content.setBorderWidth(1.5);
    content.setContentsGravity(LMContentsGravity::ResizeAspectFill);
    _contentView->setClipsToBounds(true);
    _innerView->addSubview(_contentView);
    updateCornerRadii();

    // Anchors refer to the alignment rectangle, so constants of 0 put these edges on the body and
    // not on the wider frame.
    _innerLeftConstraint = _innerView->leftAnchor() == leftAnchor();
    _innerRightConstraint = _innerView->rightAnchor() == rightAnchor();
    // The outline lies outside the knob's height but inside its width: of a body 6 wide, the white
    // part has 4.
    PNLayoutConstraint::activate({
        _innerLeftConstraint,
        _innerRightConstraint,
        _innerView->topAnchor() == topAnchor() - outlineWidth,
        _innerView->bottomAnchor() == bottomAnchor() + outlineWidth,
        _contentView->leftAnchor() == _innerView->leftAnchor() + outlineWidth,
        _contentView->rightAnchor() == _innerView->rightAnchor() - outlineWidth,
        _contentView->topAnchor() == _innerView->topAnchor() + outlineWidth,
        _contentView->bottomAnchor() == _innerView->bottomAnchor() - outlineWidth,
    });
}

// The animator can step a custom key only if the view supplies an animation for it.
std::shared_ptr<LMBasicAnimation> TLStripKnobView::defaultAnimationForKey(std::string_view key) const {
    return key == "expandAnimationProgress" ? PNMake<LMBasicAnimation>() : Base::defaultAnimationForKey(key);
}

void TLStripKnobView::setThumbnail(std::shared_ptr<TLThumbnail> thumbnail) {
    if (thumbnail == _thumbnail)
        return;
    _thumbnail = std::move(thumbnail);
    // How far the knob grows depends on whether there is a thumbnail, so an expanded knob changes
    // its width here.
    updateInnerKnobViewConstraints();
    updateLayerContents();
}

void TLStripKnobView::setScrubPlayerLayer(std::shared_ptr<TLPlayerLayer> layer) {
    if (layer == _scrubPlayerLayer)
        return;
    // Must come before the assignment, as it works on the layer that the member still holds.
    removeScrubPlayerLayer();
    _scrubPlayerLayer = std::move(layer);
    updateLayerContents();
}

void TLStripKnobView::setExpandAnimationProgress(double progress) {
    if (assignIfChanged("expandAnimationProgress", _expandAnimationProgress, progress))
        updateInnerKnobViewConstraints();
}

void TLStripKnobView::setNormalizedCenteringValue(double value) {
    if (std::exchange(_normalizedCenteringValue, value) != value)
        updateInnerKnobViewConstraints();
}

void TLStripKnobView::expandAfterDelay() {
    // A timer that is set means an expansion is pending. The callback clears it when it fires, and
    // setExpanded(false) clears it to call the expansion off.
    if (_expandTimer || _isExpanded)
        return;
    const auto expand = [this] {
        _expandTimer = nullptr;
        setExpanded(true);
    };
    _expandTimer = PNMake<TLTimer>(expansionDelay, PNQueue::main(), ifAlive(expand), false);
}

void TLStripKnobView::setExpanded(bool isExpanded) {
    // Stands before the early return because a knob that is still collapsed may have an expansion
    // pending.
    if (!isExpanded)
        _expandTimer = nullptr;
    if (std::exchange(_isExpanded, isExpanded) == isExpanded)
        return;
    if (isExpanded)
        insertScrubPlayerLayer();

    // Counted before the contents are updated: in a collapse _isExpanded is false already, and
    // only the count keeps the preview visible while the knob shrinks.
    ++_animationCount;
    updateLayerContents();
    const auto animate = [this](PNAnimationContext& context) {
        context.duration = expansionDuration;
        animator().setValueForKey(_isExpanded ? 1.0 : 0.0, "expandAnimationProgress");
        // The radii are layer properties and not part of the animated key, so they get their own
        // transaction, with the same duration to stay in step with the width.
        const LMTransaction transaction({.animatesAllLayers = true, .duration = expansionDuration});
        updateCornerRadii();
    };
    PNAnimationContext::runAnimationGroup(animate, ifAlive([this] { animationDidEnd(); }));
}

void TLStripKnobView::animationDidEnd() {
    if (_animationCount < 1)
        TLLog(PNLogType::Error, "Calls to -stopAnimating must be counterbalanced with calls to -startAnimating.");
    --_animationCount;
    updateLayerContents();
    // If the knob expands again during a collapse, two animations run. The end of the first takes
    // the count from 2 to 1 and finds _isExpanded true, so the video layer stays.
    if (!_isExpanded)
        removeScrubPlayerLayer();
}

void TLStripKnobView::insertScrubPlayerLayer() {
    if (!_scrubPlayerLayer)
        return;
    // Without this the layer would animate to its new frame by itself.
    const auto transaction = LMTransaction::withoutActions();
    _scrubPlayerLayer->setAnchorPoint({0, 0});
    // The layer has the full preview width from the start. The content view clips it and uncovers
    // more of it as the knob grows.
    _scrubPlayerLayer->setFrame({0, 0, previewWidth, _contentView->bounds().height()});
    _scrubPlayerLayer->setVideoGravity(TLLayerVideoGravityResizeAspectFill);
    _contentView->layer()->addSublayer(_scrubPlayerLayer);
}

// The layer is the owner's, who may have lent it to another knob by now.
void TLStripKnobView::removeScrubPlayerLayer() {
    if (_scrubPlayerLayer && _scrubPlayerLayer->superlayer() == _contentView->layer().get())
        _scrubPlayerLayer->removeFromSuperlayer();
}

void TLStripKnobView::updateCornerRadii() {
    _innerView->layer()->setCornerRadius(_isExpanded ? 5.5 : 2.5);
    _contentView->layer()->setCornerRadius(_isExpanded ? 5 : 2);
}

void TLStripKnobView::updateInnerKnobViewConstraints() {
    // With a thumbnail the full growth is 72 - 6 = 66. At progress 1 and a centering value of
    // 0.25, the left edge moves out by 16.5 and the right one by 49.5, which makes a body 6 wide
    // 72 wide.
    const double growth = _expandAnimationProgress * (_thumbnail ? previewGrowth : plainGrowth);
    _innerLeftConstraint->setConstant(-_normalizedCenteringValue * growth);
    _innerRightConstraint->setConstant((1 - _normalizedCenteringValue) * growth);
}

void TLStripKnobView::updateLayerContents() {
    // Without a thumbnail the video layer stays hidden too, even in an expanded knob.
    const bool showsPreview = _thumbnail && (_isExpanded || _animationCount > 0);
    _contentView->layer()->setContents(showsPreview ? _thumbnail->image() : nullptr);
    if (_scrubPlayerLayer)
        _scrubPlayerLayer->setHidden(!showsPreview);
}
