#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/toolkit/PNView.h"
#include "telbrin/trim/TLTrimViewTypes.h"

class PNImage;

// The small views that draw the parts of a trim view. Main thread.

/// The frame around the selection, with a handle at each end.
class TLTrimSelectionView final : public PNView {
    PN_OBJECT(TLTrimSelectionView, PNView);

public:
    TLTrimSelectionView() { setTrimViewStyle(TLTrimViewStyle::Small); }

    void setTrimViewStyle(TLTrimViewStyle style);
    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

private:
    std::shared_ptr<PNImage> _image;
};

/// The playhead.
class TLTrimIndicatorView final : public PNView {
    PN_OBJECT(TLTrimIndicatorView, PNView);

public:
    TLTrimIndicatorView();

    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

private:
    const std::shared_ptr<PNImage> _image;
};

/// The base of the rings around the part that has the keyboard. A ring's frame is its part's place grown by `margin`
/// on every side, and its picture is the keyboard focus ring around the part's shape.
class TLTrimFocusRingView : public PNView {
    PN_OBJECT(TLTrimFocusRingView, PNView);

public:
    static constexpr double margin = 5;

protected:
    using Shape = DWPath (*)(DWSize size);
    std::shared_ptr<PNImage> ringImage(DWSize size, Shape shape) const;
};

/// Around the start handle: the left 20 points of the selection frame. Its picture is remade for each size.
class TLTrimSelectionStartFocusRingView final : public TLTrimFocusRingView {
    PN_OBJECT(TLTrimSelectionStartFocusRingView, TLTrimFocusRingView);

public:
    void setFrameSize(DWSize size) override;
};

/// Around the end handle: the right 20 points of the selection frame.
class TLTrimSelectionEndFocusRingView final : public TLTrimFocusRingView {
    PN_OBJECT(TLTrimSelectionEndFocusRingView, TLTrimFocusRingView);

public:
    void setFrameSize(DWSize size) override;
};

/// Around the playhead's line. One picture, stretched over the view.
class TLTrimIndicatorFocusRingView final : public TLTrimFocusRingView {
    PN_OBJECT(TLTrimIndicatorFocusRingView, TLTrimFocusRingView);

protected:
    std::shared_ptr<LMLayer> makeBackingLayer() override;
};
