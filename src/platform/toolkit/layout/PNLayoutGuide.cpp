/*
 * Answers a guide's owner and frame from its layout node, which keeps both.
 */
#include "platform/toolkit/layout/PNLayoutGuide.h"

#include "platform/toolkit/layout/private/PNLayoutNode.h"

PNView* PNLayoutGuide::owningView() const {
    return layoutNode().owningView;
}

DWRect PNLayoutGuide::frame() const {
    return layoutNode().guideFrame;
}
