/*
 * Builds the floating panel's contents and manages how its top row gives way when the panel
 * narrows. loadView gathers the controls, makeTopRow arranges volume, transport and auxiliary
 * buttons in one stack view, and the timeline and slow-motion slider go below. This controller is
 * the delegate of both the top row and the transport row, and a change in either leads, one timer
 * later, to a new minimum width for the top row. The panel's size and margin are published as keys
 * that depend on the slider and the player view.
 */
#include "telbrin/controls/playback/TLFloatingPlaybackControlsViewController.h"

#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/playback/TLAuxiliaryControlsView.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLFloatingPlaybackControlsViewController::declareKeys(PNKeys<Self>& keys) {
    // Showing or hiding the slider changes the height between 99 and 75, so observers of the size
    // must hear of it.
    keys.extend("intrinsicControlsContentViewSize").dependsOn("slowMotionSlider.hidden");
    keys.extend("controlsContentViewMargin").dependsOn("playerView.floatingPlaybackControlsMargin");
}

std::shared_ptr<PNImage> TLFloatingPlaybackControlsViewController::backgroundBackdropViewMaskImage() const {
    return TLImageNamed("FloatingControlsRegularBackdropViewMask");
}

DWSize TLFloatingPlaybackControlsViewController::intrinsicControlsContentViewSize() const {
    return {440, showsSlowMotionSlider() ? 99.0 : 75.0};
}

TLMargin TLFloatingPlaybackControlsViewController::controlsContentViewMargin() const {
    const auto host = playerView();
    // Without a player view the margin is 8 on each side; a host margin of 20 at the top gives 28.
    const TLMargin margin = host ? host->floatingPlaybackControlsMargin() : TLMarginZero;
    return {margin.top + 8, margin.right + 8, margin.bottom + 8, margin.left + 8};
}

void TLFloatingPlaybackControlsViewController::loadView() {
    const auto volume = makeVolumeControl(*this);
    const TLTransportControls transport(*this, 27);
    const PNView::Views auxiliaryButtons = makeAuxiliaryButtons(*this);
    transport.row->setDelegate(PNWeak(this));
    // This creates _topRow, so it has to come before the row is used below.
    makeTopRow(volume, transport.row, TLMakeView<TLAuxiliaryControlsView>(auxiliaryButtons));
    const auto timeline = makeTimelineControl(*this);
    const auto scrubber = scrubberOfTimelineControl(*timeline);
    const auto& slider = slowMotionSlider();

    const auto root = TLMakeView();
    root->setSubviews({_topRow, timeline, slider});
    const PNVisualFormat format(
        {{"upperContainerStackView", _topRow}, {"timelineControl", timeline}, {"slowMotionSlider", slider}});
    format.activate("H:|-(12)-[upperContainerStackView]-(12)-|");
    format.activate("V:|-(9)-[upperContainerStackView]");
    format.activate("H:|-(12)-[timelineControl]-(12)-|");
    // The timeline is measured from the root's top, not from the row above, so it stays put when
    // buttons leave that row. The slider hangs from the timeline.
    format.activate("V:|-(48)-[timelineControl]-(12)-[slowMotionSlider]");
    // The slider matches the scrubber's edges rather than the timeline's, which also take in the
    // time labels.
    PNLayoutConstraint::activate({slider->leftAnchor() == scrubber->leftAnchor(),
                                  slider->rightAnchor() == scrubber->rightAnchor(), root->widthAnchor() >= 150});

    setKeyViewLoop({transport.trailingButtons,
                    auxiliaryButtons,
                    {scrubber, slider},
                    controlsOfVolumeControl(*volume),
                    transport.leadingButtons});
    setView(root);
}

void TLFloatingPlaybackControlsViewController::makeTopRow(const std::shared_ptr<PNView>& volume,
                                                          const std::shared_ptr<PNView>& transport,
                                                          const std::shared_ptr<PNView>& auxiliary) {
    const auto volumeSide = TLMakeView();
    volumeSide->addSubview(volume);
    const PNVisualFormat format({{"volumeControl", volume}});
    // The holder may grow wider than the volume control, which then keeps to its left edge. That
    // lets both sides of the row be equally wide without stretching the slider.
    format.activate("H:|[volumeControl]-(>=0)-|");
    format.activate("V:|[volumeControl]-(1)-|");

    _topRow = TLMakeView<PNStackView>();
    _topRow->setDelegate(PNWeak(this));
    _topRow->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    // Being less than required, this lets the row become narrower than its views, so that it can
    // detach some.
    _topRow->setClippingResistancePriority(499, PNLayoutOrientation::Horizontal);
    _topRow->addView(volumeSide, PNStackViewGravity::Leading);
    _topRow->addView(transport, PNStackViewGravity::Center);
    _topRow->addView(auxiliary, PNStackViewGravity::Trailing);
    _topRow->setVisibilityPriority(900, *volumeSide);
    _topRow->setVisibilityPriority(900, *auxiliary);
    // Left inactive here; updateTopRowMinimumWidth switches it on once both sides are gone.
    _topRowMinimumWidth = _topRow->widthAnchor() >= 0;

    // The two sides are equally wide, which centres the transport buttons, and take all the room that those leave.
    PNLayoutConstraint::activate({volumeSide->widthAnchor() == auxiliary->widthAnchor(),
                                  (auxiliary->widthAnchor() == _topRow->widthAnchor())->withPriority(1)});
}

void TLFloatingPlaybackControlsViewController::viewDidLoad() {
    Base::viewDidLoad();
    // The scan buttons bring their own gap, in their rate labels.
    const auto updateSpacing = [this] {
        const auto host = playerView();
        const bool lacksScanButtons =
            host && (host->showsFrameSteppingButtons() || host->playerController()->hasLiveStreamingContent());
        _topRow->setSpacing(lacksScanButtons ? 8 : 0);
    };
    // Only the second observation asks for an initial call, so the spacing is set once at the
    // start and not twice.
    _observations += observe("playerView.showsFrameSteppingButtons", updateSpacing);
    _observations += observe("playerController.hasLiveStreamingContent", PNObserve::Initial, updateSpacing);
}

void TLFloatingPlaybackControlsViewController::stackViewWillDetachViews(PNStackView&, const PNView::Views&) {
    setNeedsUpdateTopRowMinimumWidth();
}

void TLFloatingPlaybackControlsViewController::stackViewDidReattachViews(PNStackView&, const PNView::Views&) {
    setNeedsUpdateTopRowMinimumWidth();
}

void TLFloatingPlaybackControlsViewController::setNeedsUpdateTopRowMinimumWidth() {
    // The update waits for the run loop because the first delegate call comes before the views are
    // really detached, when detachedViews would still give the old answer. The common modes let it
    // run during a live resize as well.
    _topRowMinimumWidthUpdate =
        PNTimer::after(0, ifAlive([this] { updateTopRowMinimumWidth(); }), PNRunLoopMode::Common);
}

void TLFloatingPlaybackControlsViewController::updateTopRowMinimumWidth() {
    // Switched off first, so that the early return leaves the row free to shrink while at least
    // one side is still attached.
    _topRowMinimumWidth->setActive(false);
    if (_topRow->detachedViews().size() < 2)
        return;
    // The transport row is the one view added to the centre, so the front view is that row. If it
    // fits in 180 points, the top row may not become narrower than 180.
    _topRowMinimumWidth->setConstant(_topRow->viewsInGravity(PNStackViewGravity::Center).front()->fittingSize().width);
    _topRowMinimumWidth->setActive(true);
}
