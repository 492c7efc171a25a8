/*
 * Publishes the getters under key names, so that the container can observe or bind them; a content
 * whose answer changes has to announce it under the same name.
 */
#include "telbrin/controls/container/TLControlsContainerViewControllerContent.h"

#include "platform/graphics/PNImage.h"

void TLControlsContainerViewControllerContent::declareKeys(PNKeys<Self>& keys) {
    keys.add("backgroundBackdropViewMaskImage", &Self::backgroundBackdropViewMaskImage);
    keys.add("layoutStyle", &Self::layoutStyle);
    keys.add("intrinsicControlsContentViewSize", &Self::intrinsicControlsContentViewSize);
    keys.add("controlsContentViewMargin", &Self::controlsContentViewMargin);
    keys.add("movableControlsContentView", &Self::movableControlsContentView);
}
