/*
 * Works out where the video layer lies in the view and puts it there. A new mode or fixed size
 * marks the root layer as needing layout, and layoutSublayersOfLayer then sets the frame, either
 * from playerLayerFrame or, when wantsPlayerLayerLayout is false, from the root layer's bounds. A
 * mode set through TLAnimator raises a flag for the length of that call, which makes the layout
 * happen at once and with easing.
 */
#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMTransaction.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNScope.h"
#include "telbrin/controls/container/TLControlsContainerViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPanoramicStretchHelper.h"
#include "telbrin/views/player/TLPlayerView.h"

namespace {

// A size larger than the bounds sticks out equally on both sides: 200 by 100 in 100 by 100 starts
// at x = -50.
DWRect centered(DWSize size, const DWRect& bounds) {
    return {{bounds.midX() - size.width / 2, bounds.midY() - size.height / 2}, size};
}

DWRect roundedToWholePoints(const DWRect& rect) {
    const DWPoint origin{std::round(rect.minX()), std::round(rect.minY())};
    return {origin, {std::round(rect.maxX()) - origin.x, std::round(rect.maxY()) - origin.y}};
}

LMLayer::Actions easedMove() {
    // Setting a layer's frame changes its bounds and position, so both need the animation.
    const auto animation = PNMake<LMBasicAnimation>();
    animation->setTimingFunction(LMMediaTimingFunction::easeInEaseOut());
    return {{"bounds", animation}, {"position", animation}};
}

} // namespace

void TLPlayerView::declareLayoutKeys(PNKeys<Self>& keys) {
    keys.add("playerLayerLayoutMode", &Self::playerLayerLayoutMode, &Self::setPlayerLayerLayoutMode);
    keys.add("fixedPlayerLayerSize", &Self::fixedPlayerLayerSize, &Self::setFixedPlayerLayerSize);
    keys.add("playerLayerFrame", &Self::playerLayerFrame)
        .dependsOn("frame", "playerLayerLayoutMode", "playerController.contentDimensions", "fixedPlayerLayerSize");
}

TLAnimator TLPlayerView::animator() {
    return TLAnimator(*this);
}

void TLAnimator::setPlayerLayerLayoutMode(TLPlayerLayerLayoutMode mode) {
    const PNScopedValue animating(_playerView._layout.isAnimating, true);
    _playerView.setPlayerLayerLayoutMode(mode);
}

void TLPlayerView::setPlayerLayerLayoutMode(TLPlayerLayerLayoutMode mode) {
    if (!PNAssertMainThread())
        return;
    if (assignIfChanged("playerLayerLayoutMode", _layout.mode, mode))
        playerLayerNeedsLayout();
}

void TLPlayerView::setFixedPlayerLayerSize(DWSize size) {
    if (!PNAssertMainThread())
        return;
    if (assignIfChanged("fixedPlayerLayerSize", _layout.fixedSize, size))
        playerLayerNeedsLayout();
}

DWRect TLPlayerView::playerLayerFrameForBoundsSize(DWSize size, TLPlayerLayerLayoutMode mode) const {
    const DWRect bounds({}, size);
    if (!wantsPlayerLayerLayout())
        return bounds;
    const DWSize content = playerController()->contentDimensions();
    // Without known dimensions there is nothing to place, so every mode gives an empty rectangle,
    // FixedSize included.
    if (content.isEmpty())
        return {};

    switch (mode) {
    case TLPlayerLayerLayoutMode::NaturalSize: return centered(content, bounds);
    case TLPlayerLayerLayoutMode::AspectFit: return TLMakeRectWithAspectRatioInsideRect(content, bounds);
    case TLPlayerLayerLayoutMode::AspectFill:
        return TLRectForVideoGravity(TLLayerVideoGravityResizeAspectFill, content, bounds);
    case TLPlayerLayerLayoutMode::FillBounds:
    case TLPlayerLayerLayoutMode::PanoramicStretch: return bounds;
    case TLPlayerLayerLayoutMode::FixedSize: return centered(_layout.fixedSize, bounds);
    }
    return {};
}

void TLPlayerView::playerLayerNeedsLayout() {
    if (!_playerLayer || !wantsPlayerLayerLayout())
        return;
    layer()->setNeedsLayout();
    // The flag drops when the animator's call returns, so the layout has to run now to see it.
    if (_layout.isAnimating)
        layer()->layoutIfNeeded();
}

void TLPlayerView::layoutSublayersOfLayer(LMLayer& rootLayer) {
    if (!_playerLayer || &rootLayer != layer().get())
        return;
    // A picture that covers the view glides along when the view does.
    const bool followsView =
        !wantsPlayerLayerLayout() && (rootLayer.animationForKey("position") || rootLayer.animationForKey("bounds"));
    LMTransaction::Settings settings = LMTransaction::settings();
    // Layers animate a new frame by themselves, which would make the picture trail behind an
    // ordinary resize. Actions stay on only while the view itself is being animated or the
    // animator is at work.
    settings.disablesActions = !followsView && !_layout.isAnimating;
    const LMTransaction transaction(settings);

    if (wantsPlayerLayerLayout())
        placePlayerLayer();
    else
        _playerLayer->setFrame(rootLayer.bounds());
    // Comes after the frame is set, because the rectangle is converted into the player layer's
    // coordinates. Without a controls pane an empty rectangle is converted instead.
    keepSubtitlesClearOfControls();
}

void TLPlayerView::keepSubtitlesClearOfControls() {
    const DWRect controls = showsControlsPane() ? _controls.container->controlsFrame() : DWRect();
    _playerLayer->setObscuredRect(layer()->convertRectToLayer(controls, _playerLayer.get()));
}

void TLPlayerView::placePlayerLayer() {
    DWRect frame = backingAlignedRect(playerLayerFrame(), PNAlignmentOptions::AllEdgesNearest);
    if (!frame.isFinite())
        frame = {};
    // On a screen with two pixels per point, alignment may leave an origin at 10.5. That differs
    // from the rounded 11, so the whole frame is rounded; an origin already at whole points keeps
    // a fractional size.
    if (frame.origin != roundedToWholePoints(frame).origin)
        frame = roundedToWholePoints(frame);

    if (_layout.isAnimating)
        _playerLayer->setActions(easedMove());
    _playerLayer->setFrame(frame);
    _layout.stretch->setUsesPanoramicStretch(_layout.mode == TLPlayerLayerLayoutMode::PanoramicStretch,
                                             playerController()->contentDimensions());
    // Cleared so that the easing applies to this move only.
    _playerLayer->setActions({});
}
