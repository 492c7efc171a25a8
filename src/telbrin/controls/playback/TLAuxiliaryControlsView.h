#pragma once

#include "platform/toolkit/layout/PNStackView.h"

/// The floating panel's auxiliary buttons, at the trailing end of whatever width the view is given. They stand 24
/// points apart where there is room, close up as it shrinks, and then leave, the first of them first. Main thread.
class TLAuxiliaryControlsView final : public PNView, public PNStackViewDelegate {
    PN_OBJECT(TLAuxiliaryControlsView, PNView);

public:
    explicit TLAuxiliaryControlsView(Views buttons) : _buttons(std::move(buttons)) {}

    void stackViewWillDetachViews(PNStackView& stack, const Views& views) override;
    void stackViewDidReattachViews(PNStackView& stack, const Views& views) override;

protected:
    void didConstruct() override;
    void layout() override;

private:
    void updateWidthAndSpacing(const Views& detachedViews);

    const Views _buttons;
    std::shared_ptr<PNStackView> _stack;
    /// Just stronger than the stack's resistance to clipping: asking for room is what brings a button back.
    std::shared_ptr<PNLayoutConstraint> _stackWidth;
};
