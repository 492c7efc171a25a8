#pragma once

#include "platform/toolkit/PNView.h"
#include "platform/toolkit/controls/PNImageView.h"

/// An opaque grey cover over a whole view, on which a subclass says why there is no picture. Main thread.
class TLIndicatorView : public PNView {
    PN_OBJECT(TLIndicatorView, PNView);

public:
    ~TLIndicatorView() override;

protected:
    std::shared_ptr<LMLayer> makeBackingLayer() override;

    /// Shows an image at its natural size, or smaller with its shape kept when something stronger than `resistance`
    /// squeezes it.
    static void showArtwork(PNImageView& view, const std::shared_ptr<PNImage>& artwork, PNLayoutPriority resistance);
    /// Adds an image view that shows the artwork in the middle.
    void addCenteredArtwork(const std::shared_ptr<PNImageView>& view, const std::shared_ptr<PNImage>& artwork);
};

/// An image by which the user can move the window.
class TLDraggableImageView final : public PNImageView {
    PN_OBJECT(TLDraggableImageView, PNImageView);

public:
    bool mouseDownCanMoveWindow() const override { return true; }
};
