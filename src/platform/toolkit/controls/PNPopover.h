#pragma once

#include "platform/toolkit/PNViewController.h"

class PNPopover;

enum class PNPopoverBehavior {
    /// Stays until it is closed in code, and leaves the keyboard alone.
    ApplicationDefined = 0,
    /// Takes the keyboard, and closes on Escape, on a click elsewhere and when the application becomes inactive.
    Transient = 1,
};

class PNPopoverDelegate {
public:
    virtual void popoverWillShow(PNPopover&) {}
    /// Comes once for each showing, unless the popover is destroyed while it shows.
    virtual void popoverDidClose(PNPopover&) {}

protected:
    ~PNPopoverDelegate() = default;
};

/// A bubble in a window of its own, whose arrow points at part of a view. It comes and goes without animation.
///
/// It is as large as its content's constraints make it, or else as the content's frame, and follows changes of that.
/// It closes when it is destroyed, and when the view or its window leaves the screen. Main thread.
class PNPopover : public PNResponder {
    PN_OBJECT(PNPopover, PNResponder);

public:
    PNPopover();
    ~PNPopover() override;

    /// Takes effect at the next showing.
    void setContentViewController(std::shared_ptr<PNViewController> controller);
    PNPopoverBehavior behavior() const { return _behavior; }
    void setBehavior(PNPopoverBehavior behavior) { _behavior = behavior; }
    /// Without one, the popover takes that of the view it points at.
    void setAppearance(std::optional<PNAppearance> appearance) { _appearance = appearance; }
    void setDelegate(std::weak_ptr<PNPopoverDelegate> delegate) { _delegate = std::move(delegate); }

    /// Shows the popover beyond an edge of a rectangle of `view` (its bounds, for an empty one), or beyond the
    /// opposite edge when only that has room. Moves one that shows already. Does nothing without content, or unless
    /// the view is in a visible window.
    void showRelativeToRect(const DWRect& rect, PNView& view, PNRectEdge preferredEdge);
    void setPositioningRect(const DWRect& rect);
    void close();
    bool isShown() const { return _window != nullptr; }
    /// Null unless it shows.
    PNWindow* window() const { return _window.get(); }

private:
    class BubbleView;

    void openWindow(PNView& view);
    void closeWindow();
    void watchSurroundings(PNView& view);
    bool handleTransientEvent(const PNEvent& event);
    void place();

    std::shared_ptr<PNViewController> _contentViewController;
    PNPopoverBehavior _behavior = PNPopoverBehavior::ApplicationDefined;
    std::optional<PNAppearance> _appearance;
    std::weak_ptr<PNPopoverDelegate> _delegate;

    std::weak_ptr<PNView> _positioningView;
    DWRect _positioningRect;
    PNRectEdge _preferredEdge = PNRectEdge::MaxY;
    std::shared_ptr<PNWindow> _window;
    std::shared_ptr<BubbleView> _bubble;
    PNObservations _observations;
};
