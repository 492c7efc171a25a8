#include "telbrin/views/player/TLContentIndicatorViews.h"

#include "telbrin/utilities/TLImageAdditions.h"

void TLUnsupportedContentIndicatorView::didConstruct() {
    Base::didConstruct();
    addCenteredArtwork(PNMake<PNImageView>(), TLImageNamed("UnsupportedContentIndicator"));
}

void TLAudioOnlyIndicatorView::didConstruct() {
    Base::didConstruct();
    addCenteredArtwork(PNMake<TLDraggableImageView>(),
                       TLImageNamed("AudioOnlyIndicatorTemplate", PNColor::systemGrayColor()));
}
