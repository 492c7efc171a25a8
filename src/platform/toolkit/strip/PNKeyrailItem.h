#pragma once

#include "platform/toolkit/PNViewController.h"

class PNImage;
class PNKeyrail;

/// One element of a bar. Its view is as high as the strip, and as wide as its own constraints say; one that has no
/// preference takes the room that is left. Set an item up before it is first shown. Main thread.
class PNKeyrailItem : public PNObject {
    PN_OBJECT(PNKeyrailItem, PNObject);

public:
    explicit PNKeyrailItem(std::string_view identifier) : _identifier(identifier) {}

    const std::string& identifier() const { return _identifier; }
    /// Null for an item that has nothing to show.
    virtual std::shared_ptr<PNView> view() = 0;

private:
    const std::string _identifier;
};

/// Shows a view, or the view of a controller, which then appears and disappears with the item.
class PNCustomKeyrailItem : public PNKeyrailItem {
    PN_OBJECT(PNCustomKeyrailItem, PNKeyrailItem);

public:
    using PNKeyrailItem::PNKeyrailItem;

    std::shared_ptr<PNView> view() override { return _viewController ? _viewController->view() : _view; }
    void setView(std::shared_ptr<PNView> view) { _view = std::move(view); }
    const std::shared_ptr<PNViewController>& viewController() const { return _viewController; }
    void setViewController(std::shared_ptr<PNViewController> controller) { _viewController = std::move(controller); }

private:
    std::shared_ptr<PNView> _view;
    std::shared_ptr<PNViewController> _viewController;
};

/// Shows the items of another bar, side by side.
class PNGroupKeyrailItem : public PNKeyrailItem {
    PN_OBJECT(PNGroupKeyrailItem, PNKeyrailItem);

public:
    PNGroupKeyrailItem(std::string_view identifier, std::shared_ptr<PNKeyrail> groupKeyrail);

    const std::shared_ptr<PNKeyrail>& groupKeyrail() const { return _groupKeyrail; }
    /// Left to right at first, as the strip is in every language.
    void setGroupUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection direction) { _direction = direction; }
    std::shared_ptr<PNView> view() override;

private:
    const std::shared_ptr<PNKeyrail> _groupKeyrail;
    PNUserInterfaceLayoutDirection _direction = PNUserInterfaceLayoutDirection::LeftToRight;
    std::shared_ptr<PNView> _view;
};

/// Stands for another bar, which takes over the whole strip, beside a close button, while it is shown. It is
/// dismissed when the item leaves the strip.
class PNPopoverKeyrailItem : public PNKeyrailItem {
    PN_OBJECT(PNPopoverKeyrailItem, PNKeyrailItem);

public:
    PNPopoverKeyrailItem(std::string_view identifier, std::shared_ptr<PNKeyrail> popoverKeyrail);

    const std::shared_ptr<PNKeyrail>& popoverKeyrail() const { return _popoverKeyrail; }
    /// A view of the owner's, who then also calls `showPopover`.
    void setCollapsedRepresentation(std::shared_ptr<PNView> view) { _collapsedRepresentation = std::move(view); }
    /// A button with this image, which shows the popover.
    void setCollapsedRepresentationImage(std::shared_ptr<PNImage> image);
    std::shared_ptr<PNView> view() override { return _collapsedRepresentation; }

    /// Does nothing unless the item is in a strip.
    void showPopover();
    void dismissPopover();

private:
    static void declareKeys(PNKeys<Self>& keys);

    const std::shared_ptr<PNKeyrail> _popoverKeyrail;
    std::shared_ptr<PNView> _collapsedRepresentation;
};

/// A gap. Those without a maximum share the room that no item wants, equally.
class PNSpaceKeyrailItem : public PNKeyrailItem {
    PN_OBJECT(PNSpaceKeyrailItem, PNKeyrailItem);

public:
    /// The maximum may be infinite.
    PNSpaceKeyrailItem(std::string_view identifier, double minimumWidth, double maximumWidth);

    double minimumWidth() const { return _minimumWidth; }
    double maximumWidth() const { return _maximumWidth; }
    std::shared_ptr<PNView> view() override;

private:
    const double _minimumWidth;
    const double _maximumWidth;
    std::shared_ptr<PNView> _view;
};
