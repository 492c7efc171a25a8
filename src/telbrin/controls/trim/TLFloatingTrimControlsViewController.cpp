/*
 * Shrinks the floating trim bar while a part of a trim view is tracked, and restores it
 * afterwards. The start and stop callbacks wrap the base's tracking with setReduced, which tells
 * the host, swaps the backdrop mask and fades the buttons in one animation group. A null
 * _reducedMask stands for the regular look.
 */
#include "telbrin/controls/trim/TLFloatingTrimControlsViewController.h"

#include "platform/graphics/PNImage.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/utilities/TLImageAdditions.h"

namespace {

std::shared_ptr<PNImage> regularMask() {
    return TLImageNamed("FloatingControlsRegularBackdropViewMask");
}

} // namespace

std::shared_ptr<PNImage> TLFloatingTrimControlsViewController::backgroundBackdropViewMaskImage() const {
    return _reducedMask ? _reducedMask : regularMask();
}

void TLFloatingTrimControlsViewController::trimViewWillStartTracking(TLTrimView& view, TLTrimViewPart part) {
    setReduced(true, view);
    Base::trimViewWillStartTracking(view, part);
}

void TLFloatingTrimControlsViewController::trimViewDidStopTracking(TLTrimView& view, TLTrimViewPart part) {
    Base::trimViewDidStopTracking(view, part);
    setReduced(false, view);
}

// Both ends of a tracking run must pass the same view: buttons that were faded out for one style
// would not come back if the stop named a Keyrail view.
void TLFloatingTrimControlsViewController::setReduced(bool isReduced, const TLTrimView& trackingView) {
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext&) {
        if (const auto host = playerView())
            host->setPrefersReducedUserInterface(isReduced);
        // Assigned under the mask's key, so that observers of the image fetch it again although
        // the stored member has another name.
        assign("backgroundBackdropViewMaskImage", _reducedMask, isReduced ? makeReducedMask() : nullptr);
        // The buttons fade rather than hide, so that Return and Escape still reach them just after an arrow key.
        if (trackingView.style() != TLTrimViewStyle::Keyrail)
            buttonsContainerView()->animator().setAlphaValue(isReduced ? 0 : 1);
    });
}

// Draws the regular mask over the trim view's width plus 7 points on each side, at full height: a
// trim view from 100 to 400 gives a mask from 93 to 407. The frame is captured by value when
// tracking starts, so a later resize does not alter this image.
std::shared_ptr<PNImage> TLFloatingTrimControlsViewController::makeReducedMask() {
    const DWRect frame = trimView()->frame().insetBy(-7, 0);
    return PNImage::imageWithSize(view()->bounds().size, false,
                                  [frame, mask = regularMask()](DWContext& context, const DWRect& bounds) {
                                      mask->drawInRect(context, {frame.minX(), 0, frame.width(), bounds.height()});
                                  });
}
