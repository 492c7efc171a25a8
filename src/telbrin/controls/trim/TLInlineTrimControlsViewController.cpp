/*
 * Supplies the inline bar's backdrop mask, one named image that stays the same during tracking.
 */
#include "telbrin/controls/trim/TLInlineTrimControlsViewController.h"

#include "telbrin/utilities/TLImageAdditions.h"

std::shared_ptr<PNImage> TLInlineTrimControlsViewController::backgroundBackdropViewMaskImage() const {
    return TLImageNamed("InlineControlsRegularBackdropViewMask");
}
