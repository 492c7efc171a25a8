/*
 * Declares the remote controller that shows the list of routes and the delegate that hears from
 * it. A controller is obtained through the asynchronous request, is then given its delegate, and
 * reports when its view can be shown or its connection is lost.
 */
#pragma once

#include "platform/toolkit/remote/PNRemoteViewController.h"
#include "telbrin/routing/services/TLRoutePickerViewService.h"

// The delegate's methods name this class before it is defined.
class TLRoutePickerRemoteViewController;

class TLRoutePickerViewRemoteViewControllerDelegate {
public:
    virtual void routePickerRemoteViewControllerDidBecomeReadyForDisplay(TLRoutePickerRemoteViewController&) = 0;
    virtual void routePickerRemoteViewControllerConnectionDidFail(TLRoutePickerRemoteViewController&,
                                                                  const std::shared_ptr<PNError>& error) = 0;

protected:
    // Protected, so that nobody can delete a delegate through this interface.
    ~TLRoutePickerViewRemoteViewControllerDelegate() = default;
};

/// The connection to `TLRoutePickerViewService`; its view is the list of routes. Main thread.
class TLRoutePickerRemoteViewController final : public PNRemoteViewController, public TLRoutePickerViewHostInterface {
    PN_OBJECT(TLRoutePickerRemoteViewController, PNRemoteViewController);

public:
    using Delegate = TLRoutePickerViewRemoteViewControllerDelegate;

    static void requestViewControllerWithCompletion(ConnectionHandler<Self> completion);

    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

    void startDiscoveringAudioRoutes();
    void stopDiscoveringAudioRoutes();

    void serviceReadyForDisplay() override;
    void viewServiceDidTerminateWithError(const std::shared_ptr<PNError>& error) override;

private:
    // Weak, so that a view which owns this controller can be its delegate without a cycle.
    std::weak_ptr<Delegate> _delegate;
};
