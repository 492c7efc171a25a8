#pragma once

#include "platform/graphics/PNColor.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNPopover.h"
#include "telbrin/views/route_picker/TLRoutePickerRemoteViewController.h"

class PNButton;
class TLOrnelPackage;
class TLRoutePickerView;

/// *Active* means that the sound goes to a wireless route. The two highlighted states are kept, but never drawn.
enum class TLRoutePickerViewButtonState : std::int64_t {
    Normal = 0,
    NormalHighlighted = 1,
    Active = 2,
    ActiveHighlighted = 3,
};

class TLRoutePickerViewDelegate {
public:
    virtual void routePickerViewWillBeginPresentingRoutes(TLRoutePickerView&) {}
    virtual void routePickerViewDidEndPresentingRoutes(TLRoutePickerView&) {}

protected:
    ~TLRoutePickerViewDelegate() = default;
};

/// A button with which the user chooses where the process's sound goes. A click opens the list of outputs in a
/// popover, and the glyph lights up while a wireless one is in use. A player for which a device was picked in its own
/// controls keeps that device. Main thread.
class TLRoutePickerView : public PNView,
                          public PNPopoverDelegate,
                          public TLRoutePickerViewRemoteViewControllerDelegate {
    PN_OBJECT(TLRoutePickerView, PNView);

public:
    using ButtonState = TLRoutePickerViewButtonState;

    explicit TLRoutePickerView(const DWRect& frame = {});

    std::shared_ptr<TLRoutePickerViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLRoutePickerViewDelegate> delegate) {
        if (PNAssertMainThread())
            _delegate = std::move(delegate);
    }

    std::optional<PNColor> routePickerButtonColorForState(ButtonState state) const;
    /// Nothing restores the default: light blue for the active states, and else dark grey, which is drawn lighter in
    /// a dark appearance.
    void setRoutePickerButtonColor(std::optional<PNColor> color, ButtonState state);
    /// True at first.
    bool isRoutePickerButtonBordered() const { return _routePickerButtonBordered; }
    void setRoutePickerButtonBordered(bool bordered);

    DWSize intrinsicContentSize() const override;

protected:
    void didConstruct() override;
    void viewDidMoveToWindow() override;
    void layout() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void makePickerButton();
    void updateBeamcastActive();
    void updatePickerButtonAppearance();
    /// Enables the button once the view is in a window; out of one it stays as it is.
    void updatePickerButtonEnabledState();

    void pickerButtonPressed();
    void didConnect(std::shared_ptr<TLRoutePickerRemoteViewController> remote, const std::shared_ptr<PNError>& error);
    void showPopover();
    void popoverWillShow(PNPopover&) override;
    void popoverDidClose(PNPopover&) override;
    void routePickerRemoteViewControllerDidBecomeReadyForDisplay(TLRoutePickerRemoteViewController&) override;
    void routePickerRemoteViewControllerConnectionDidFail(TLRoutePickerRemoteViewController&,
                                                          const std::shared_ptr<PNError>& error) override;

    std::weak_ptr<TLRoutePickerViewDelegate> _delegate;
    std::shared_ptr<PNButton> _pickerButton;
    std::shared_ptr<TLOrnelPackage> _glyph;
    /// The view's size when the glyph was last fitted to it.
    DWSize _oldSize;
    std::map<ButtonState, PNColor> _pickerButtonColors;
    bool _routePickerButtonBordered = true;
    bool _beamcastActive = false;

    /// Made at the first click.
    std::shared_ptr<PNPopover> _popover;
    std::shared_ptr<TLRoutePickerRemoteViewController> _remoteViewController;
    PNObservations _routeObservations;
};
