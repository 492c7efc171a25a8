/*
 * Builds the subviews of a trim view and places them anew at each layout. The positions come from
 * one geometry() value, which holds the selection cut to the range. The tracks and dimmers lie in
 * a clip view, the handles and their rings in a container as large as the whole view, and each of
 * the two has a gradient mask for the fades. The order in layout() counts: the fades are set last,
 * because the masks take their size from views placed before.
 */
#include "platform/layers/LMGradientLayer.h"
#include "platform/layers/LMTransaction.h"
#include "telbrin/trim/TLTrimLeafViews.h"
#include "telbrin/trim/TLTrimTracksView.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/trim/TLTrimViewGeometry.h"
#include "telbrin/trim/TLTrimViewTracker.h"
#include "telbrin/trim/TLTrimViewZoom.h"

namespace {

// In a mask only the alpha counts: 1 shows the view in full, 0.25 faintly, and 0 not at all.
constexpr PNColor opaque = PNColor::whiteColor();
constexpr PNColor semiOpaque = PNColor::colorWithWhite(1, 0.25);
constexpr PNColor clear = PNColor::clearColor();

std::shared_ptr<LMGradientLayer> addEdgeMask(PNView& view) {
    auto mask = PNMake<LMGradientLayer>();
    mask->setStartPoint({0, 0.5});
    mask->setEndPoint({1, 0.5});
    mask->setColors({opaque, opaque});
    view.layer()->setMask(mask);
    return mask;
}

std::shared_ptr<PNView> makeDimmer() {
    auto dimmer = PNMake<PNView>();
    dimmer->layer()->setBackgroundColor(PNColor::colorWithWhite(0, 0.4));
    return dimmer;
}

/// Zoomed in on a long film, a selection is a million points wide. This keeps the ends that can be seen in place,
/// and brings the others to just outside the view.
DWRect shortened(const DWRect& frame, const DWRect& bounds) {
    constexpr double margin = 50;
    // In bounds from 0 to 500, a frame from -1000000 to 200 becomes -100 to 200. One that lies
    // wholly to the right, from 900 to 2000, becomes 550 to 600: the limits of the two ends differ
    // by a margin, so that the width does not shrink to nothing.
    const double left = PNClamp(frame.minX(), bounds.minX() - 2 * margin, bounds.maxX() + margin);
    const double right = PNClamp(frame.maxX(), bounds.minX() - margin, bounds.maxX() + 2 * margin);
    return {left, frame.minY(), right - left, frame.height()};
}

/// How wide the fade at one edge is: it narrows so as not to cover a handle. The distances are from that edge to the
/// end of the selection on its side, and to the other end.
double fadeWidth(double toNearEnd, double toFarEnd, double handleWidth) {
    constexpr double widest = 72;
    // With a handle 13 wide and its end 40 from the edge, the fade is 33.5 wide. A negative
    // distance means that the end lies beyond the edge and sets no limit.
    if (toNearEnd >= 0 && toNearEnd < widest)
        return std::fmax(toNearEnd - handleWidth / 2, 0);
    // The near end is out of sight here, and the selection comes to its close within the fade.
    if (toFarEnd >= 0 && toFarEnd < widest)
        return std::fmax(toFarEnd, 2);
    return widest;
}

} // namespace

void TLTrimView::buildSubviews() {
    _views.tracks = PNMake<TLTrimTracksView>();
    _views.leftDimmer = makeDimmer();
    _views.rightDimmer = makeDimmer();
    _views.clip = PNMake<PNView>();
    _views.clip->setSubviews({_views.tracks, _views.leftDimmer, _views.rightDimmer});
    _views.clipMask = addEdgeMask(*_views.clip);
    _views.clipMask->setCornerRadius(2);

    _views.focusRings = {PNMake<TLTrimSelectionStartFocusRingView>(), PNMake<TLTrimSelectionEndFocusRingView>(),
                         PNMake<TLTrimIndicatorFocusRingView>()};
    for (const auto& ring : _views.focusRings)
        ring->setHidden(true);
    const auto& [startRing, endRing, playheadRing] = _views.focusRings;

    _views.selection = PNMake<TLTrimSelectionView>();
    _views.selectionContainer = PNMake<PNView>();
    // The rings of the handles lie in the container too, so that its mask fades them along with
    // the selection.
    _views.selectionContainer->setSubviews({_views.selection, startRing, endRing});
    _views.selectionMask = addEdgeMask(*_views.selectionContainer);

    _views.playhead = PNMake<TLTrimIndicatorView>();
    // Later views cover earlier ones: the handles stay above the playhead, and its ring beneath
    // it.
    setSubviews({_views.clip, playheadRing, _views.playhead, _views.selectionContainer});
}

// The stored selection may reach outside the range: with a maximum of 60 and a stored end of 90,
// the geometry gets 60.
TLTrimViewGeometry TLTrimView::geometry() const {
    return {.bounds = bounds(),
            .style = _style,
            .displayedMinValue = displayedMinValue(),
            .displayedMaxValue = displayedMaxValue(),
            .selectionStart = std::fmax(_minValue, _selectionStart),
            .selectionEnd = std::fmin(_maxValue, _selectionEnd),
            .currentValue = _currentValue};
}

void TLTrimView::setFrameSize(DWSize size) {
    Base::setFrameSize(size);
    setNeedsLayout();
}

void TLTrimView::layout() {
    Base::layout();
    // A dragged handle takes the playhead's value along, so the two would lie at the same time.
    _views.playhead->setHidden(TLTrimViewPartIsHandle(_tracker->part()));
    const TLTrimViewGeometry geometry = this->geometry();
    if (!geometry.isValid())
        return;

    const DWRect clip = geometry.clipFrame();
    _views.clip->setFrame(clip);
    _views.tracks->setFrame(_views.clip->bounds());

    // The dimmers take their edges from the aligned selection, so that no gap opens beside a handle.
    const DWRect selection =
        backingAlignedRect(shortened(geometry.selectionFrame(), bounds()), PNAlignmentOptions::AllEdgesNearest);
    // The selection frame includes the handles, and a dimmer runs on beneath one to its inner
    // edge. With the clip at 10, the selection at 100 and a handle of 13, the left dimmer ends at
    // 103. An end out of sight is held to the clip's own edge.
    const double start = PNClamp(selection.minX() + geometry.handleWidth() - clip.minX(), 0, clip.width());
    const double end = PNClamp(selection.maxX() - geometry.handleWidth() - clip.minX(), 0, clip.width());
    _views.leftDimmer->setFrame({0, 0, start, clip.height()});
    _views.rightDimmer->setFrame({end, 0, clip.width() - end, clip.height()});
    _views.selectionContainer->setFrame(bounds());
    _views.selection->setFrame(convertRectToView(selection, _views.selectionContainer.get()));

    const DWRect playhead = geometry.frameOfPart(TLTrimViewPart::CurrentValue);
    _views.playhead->setFrame(centerScanRect(playhead));
    _views.playhead->setAlphaValue(playhead.intersects(clip) ? 1 : 0);
    layOutFocusRings(geometry);

    layOutEdgeFades(geometry);
}

// A handle's ring goes around the 20 points at that end of the selection frame, which hold the handle and its edge.
void TLTrimView::layOutFocusRings(const TLTrimViewGeometry& geometry) {
    constexpr double handleRingWidth = 20;
    const auto ringFrame = [this](const DWRect& part) {
        const double margin = TLTrimFocusRingView::margin;
        return centerScanRect(part.insetBy(-margin, -margin));
    };
    // The unshortened frame will do, as a ring takes just a short piece at each end, however long
    // the selection is.
    const DWRect selection = geometry.selectionFrame();
    const auto& [startRing, endRing, playheadRing] = _views.focusRings;
    const DWRect start{selection.minX(), selection.minY(), handleRingWidth, selection.height()};
    const DWRect end{selection.maxX() - handleRingWidth, selection.minY(), handleRingWidth, selection.height()};
    startRing->setFrame(convertRectToView(ringFrame(start), _views.selectionContainer.get()));
    endRing->setFrame(convertRectToView(ringFrame(end), _views.selectionContainer.get()));
    playheadRing->setFrame(ringFrame(geometry.frameOfPart(TLTrimViewPart::CurrentValue)));
}

// While zoomed, the tracks fade toward an edge beyond which they go on, unless the dragged handle has reached it. The
// selection fades out there altogether, but for the side that is being dragged.
void TLTrimView::layOutEdgeFades(const TLTrimViewGeometry& geometry) {
    const DWRect clip = geometry.clipFrame();
    if (clip.isEmpty())
        return;
    const DWRect selection = geometry.selectionFrame();
    const double handleWidth = geometry.handleWidth();
    // Held to half the clip each, the two fades cannot cross, and the locations in the clip's mask
    // stay in rising order.
    const double half = clip.width() / 2;
    const double left =
        std::fmin(half, fadeWidth(geometry.startX() - clip.minX(), geometry.endX() - clip.minX(), handleWidth));
    const double right =
        std::fmin(half, fadeWidth(clip.maxX() - geometry.endX(), clip.maxX() - geometry.startX(), handleWidth));

    const TLTrimViewPart tracked = _tracker->part();
    const bool goesOnLeft = _zoom->isZoomed() && geometry.displayedMinValue > _minValue;
    const bool goesOnRight = _zoom->isZoomed() && geometry.displayedMaxValue < _maxValue;
    const bool dragsStart = tracked == TLTrimViewPart::SelectionStart;
    const bool dragsEnd = tracked == TLTrimViewPart::SelectionEnd;
    const bool fadesLeft = goesOnLeft && (!dragsStart || selection.minX() > clip.minX());
    const bool fadesRight = goesOnRight && (!dragsEnd || selection.maxX() < clip.maxX());
    const bool isTracking = tracked != TLTrimViewPart::None;
    const PNColor selectionLeft = goesOnLeft && isTracking && !dragsStart ? clear : opaque;
    const PNColor selectionRight = goesOnRight && isTracking && !dragsEnd ? clear : opaque;

    // Layers animate such changes by default, and the fades would trail behind the handle.
    const auto transaction = LMTransaction::withoutActions();
    _views.clipMask->setFrame(_views.clip->bounds());
    _views.clipMask->setColors({fadesLeft ? semiOpaque : opaque, opaque, opaque, fadesRight ? semiOpaque : opaque});
    _views.clipMask->setLocations({0, left / clip.width(), 1 - right / clip.width(), 1});

    const double width = bounds().width();
    // The outermost strip keeps its end colour for this width before the fade begins. In a view
    // 440 wide with handles of 13, it is 11 points, or 0.025.
    const double inset = (handleWidth - 2) / width;
    _views.selectionMask->setFrame(_views.selectionContainer->bounds());
    _views.selectionMask->setColors({selectionLeft, selectionLeft, opaque, opaque, selectionRight, selectionRight});
    _views.selectionMask->setLocations({0, inset, inset + left / width, 1 - inset - right / width, 1 - inset, 1});
}
