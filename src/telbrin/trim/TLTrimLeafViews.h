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

/// The ring around the part that has the keyboard. Its frame is the part's, grown by `width`.
class TLTrimFocusRingView final : public PNView {
    PN_OBJECT(TLTrimFocusRingView, PNView);

public:
    static constexpr double width = DWContext::focusRingWidth;

    void drawRect(DWContext& context, const DWRect& dirtyRect) override;
};
