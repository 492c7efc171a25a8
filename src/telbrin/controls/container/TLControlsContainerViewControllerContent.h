#pragma once

#include "platform/toolkit/PNViewController.h"
#include "telbrin/controls/container/TLMovableView.h"
#include "telbrin/utilities/TLMargin.h"

class PNImage;
class TLControlsContainerViewController;

enum class TLControlsLayoutStyle : std::int64_t {
    /// A bar along the bottom edge, of a fixed height and no intrinsic width.
    Inline = 0,
    Centered = 1,
    /// A panel that keeps its proportional place, and narrows when it must.
    Floating = 2,
};

/// What the controls container asks of the view controller that it shows. Main thread.
///
/// The container observes the keys "layoutStyle", "intrinsicControlsContentViewSize", "controlsContentViewMargin",
/// "backgroundBackdropViewMaskImage" and "movableControlsContentView".
class TLControlsContainerViewControllerContent : public PNViewController {
    PN_OBJECT(TLControlsContainerViewControllerContent, PNViewController);

public:
    // Sent around the adding and removing of the view. A cross-fade runs after them.
    virtual void controlsContainerViewControllerWillShowView(TLControlsContainerViewController& container) = 0;
    virtual void controlsContainerViewControllerDidShowView(TLControlsContainerViewController& container) = 0;
    virtual void controlsContainerViewControllerWillHideView(TLControlsContainerViewController& container) = 0;
    virtual void controlsContainerViewControllerDidHideView(TLControlsContainerViewController& container) = 0;

    /// The control that takes the keyboard focus on behalf of the host view, or null.
    virtual PNView* initialFirstResponder() const = 0;
    /// Two contents with the same identifier are cross-faded, unless it is empty.
    virtual std::string_view controlsStyleIdentifier() const = 0;
    /// The outline of the blurred background. Null leaves it a rectangle.
    virtual std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const = 0;
    virtual TLControlsLayoutStyle layoutStyle() const = 0;
    virtual DWSize intrinsicControlsContentViewSize() const = 0;
    /// The distances to keep from the container's edges; none is negative.
    virtual TLMargin controlsContentViewMargin() const = 0;
    /// Whether the user may drag the controls.
    virtual bool movableControlsContentView() const = 0;

private:
    friend class TLControlsContainerViewController;

    static void declareKeys(PNKeys<Self>& keys);

    /// Where a floating content was when it last left the container.
    std::optional<TLMovableView::Placement> _savedPlacement;
};
