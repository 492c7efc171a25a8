#pragma once

#include "platform/toolkit/PNView.h"

inline constexpr std::string_view TLMovableViewRestorableStateAutoresizingMaskKey =
    "Telbrin.TLMovableViewRestorableStateAutoresizingMaskKey";
inline constexpr std::string_view TLMovableViewRestorableStateViewFrameKey =
    "Telbrin.TLMovableViewRestorableStateViewFrameKey";
inline constexpr std::string_view TLMovableViewRestorableStateSuperviewBoundsKey =
    "Telbrin.TLMovableViewRestorableStateSuperviewBoundsKey";

/// The panel that carries a control set. The user can drag it, and it then keeps its proportional place while its
/// superview is resized. Its own constraints are weak, so the container's margins always win.
///
/// Key: "movable". Main thread.
class TLMovableView final : public PNView {
    PN_OBJECT(TLMovableView, PNView);

public:
    /// A frame within certain bounds, and how to adapt it to others. Without a mask, the superview places the view.
    struct Placement {
        PNAutoresizingMask autoresizingMask = PNAutoresizingMask::NotSizable;
        DWRect viewFrame;
        DWRect superviewBounds;
    };

    TLMovableView();
    ~TLMovableView() override;

    bool isMovable() const { return _isMovable; }
    void setMovable(bool isMovable) { assign("movable", _isMovable, isMovable); }

    /// As it was last set, restored or dragged to.
    const Placement& placement() const { return _placement; }
    /// Needs a superview. Where a rectangle is empty, the present frame and bounds are taken.
    void setPlacement(const Placement& placement);

    bool mouseDownCanMoveWindow() const override { return false; }
    /// Follows the pointer until the button is released.
    void mouseDown(const PNEvent& event) override;

    void encodeRestorableStateWithCoder(PNCoder& coder) override;
    void restoreStateWithCoder(PNCoder& coder) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool _isMovable = false;
    Placement _placement;
    PNLayoutConstraints _placementConstraints;
};
