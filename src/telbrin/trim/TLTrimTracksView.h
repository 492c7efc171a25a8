#pragma once

#include "platform/toolkit/PNView.h"

class TLTrackViewController;

/// Stacks the views of a trim view's tracks in equal heights, the first at the bottom. Main thread.
class TLTrimTracksView final : public PNView {
    PN_OBJECT(TLTrimTracksView, PNView);

public:
    using Controllers = std::vector<std::shared_ptr<TLTrackViewController>>;

    const Controllers& trackViewControllers() const { return _controllers; }
    void setTrackViewControllers(Controllers controllers);

    void setFrameSize(DWSize size) override;

private:
    std::shared_ptr<LMLayer> makeBackingLayer() override;
    void layOutTrackViews();

    Controllers _controllers;
};
