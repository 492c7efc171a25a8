#pragma once

#include "platform/toolkit/PNView.h"

/// Shows part of a larger view, which the user moves with the wheel or by dragging, also from a button in it. It has
/// no scroll bars, and stops at the ends without bouncing. Main thread.
class PNScrollView : public PNView {
    PN_OBJECT(PNScrollView, PNView);

public:
    explicit PNScrollView(const DWRect& frame = {});

    /// The nearest scroll view above a view, or null.
    static PNScrollView* enclosing(const PNView& view);

    /// The flipped view that fills the scroll view and clips the document. Its bounds are what shows.
    const std::shared_ptr<PNView>& contentView() const { return _contentView; }
    /// Holds the view at the top and the leading edge. Its size is its own business.
    void setDocumentView(std::shared_ptr<PNView> view);

    /// Makes a point of the content view its origin, as far as the document reaches.
    void scrollToPoint(DWPoint point);
    /// Scrolls no further than it takes to show a view inside the document.
    void scrollToShow(const PNView& view);

    /// For a view inside that takes the mouse itself. `continueDrag` answers whether the press has become scrolling.
    void beginDrag(const PNEvent& event);
    bool continueDrag(const PNEvent& event);

    bool mouseDownCanMoveWindow() const override { return false; }
    void mouseDown(const PNEvent& event) override { beginDrag(event); }
    void mouseDragged(const PNEvent& event) override { continueDrag(event); }
    void mouseUp(const PNEvent&) override {}
    void scrollWheel(const PNEvent& event) override;

protected:
    void didConstruct() override;
    void layout() override;

private:
    DWPoint origin() const { return _contentView->bounds().origin; }
    DWPoint constrained(DWPoint origin) const;

    std::shared_ptr<PNView> _contentView;
    std::shared_ptr<PNView> _documentView;
    struct Drag {
        DWPoint startLocation;
        DWPoint startOrigin;
        bool isScrolling = false;
    } _drag;
    PNObservation _documentObservation;
};
