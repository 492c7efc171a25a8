#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/controls/container/TLControlsStyles.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"

/// A panel that the user can drag over the picture:
///
///     volume        transport        auxiliary buttons
///     elapsed  ------- scrubber -------      remaining
///                 slow-motion slider
///
/// As the panel narrows, the auxiliary buttons close up and then leave, the least important first. After them both
/// sides of the top row go, and the transport buttons stay.
class TLFloatingPlaybackControlsViewController final : public TLPlayerControlsViewController,
                                                       public PNStackViewDelegate {
    PN_OBJECT(TLFloatingPlaybackControlsViewController, TLPlayerControlsViewController);

public:
    std::string_view controlsStyleIdentifier() const override { return TLFloatingControlsStyleIdentifier; }
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;
    TLControlsLayoutStyle layoutStyle() const override { return TLControlsLayoutStyle::Floating; }
    DWSize intrinsicControlsContentViewSize() const override;
    TLMargin controlsContentViewMargin() const override;
    bool movableControlsContentView() const override { return true; }

    void stackViewWillDetachViews(PNStackView& stack, const PNView::Views& views) override;
    void stackViewDidReattachViews(PNStackView& stack, const PNView::Views& views) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void makeTopRow(const std::shared_ptr<PNView>& volume, const std::shared_ptr<PNView>& transport,
                    const std::shared_ptr<PNView>& auxiliary);
    void setNeedsUpdateTopRowMinimumWidth();
    void updateTopRowMinimumWidth();

    std::shared_ptr<PNStackView> _topRow;
    /// Active only while the transport buttons are alone in the row.
    std::shared_ptr<PNLayoutConstraint> _topRowMinimumWidth;
    PNTimer _topRowMinimumWidthUpdate;
    PNObservations _observations;
};
