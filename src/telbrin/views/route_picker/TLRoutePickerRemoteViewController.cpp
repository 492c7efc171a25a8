/*
 * Passes messages between the route picker and its view service: discovery requests go out to the
 * service, and readiness or failure comes back to a weakly held delegate.
 */
#include "telbrin/views/route_picker/TLRoutePickerRemoteViewController.h"

#include "telbrin/utilities/TLLogging.h"

namespace {

using Service = TLRoutePickerViewServiceInterface;

} // namespace

void TLRoutePickerRemoteViewController::requestViewControllerWithCompletion(ConnectionHandler<Self> completion) {
    requestViewController<Self>(TLRoutePickerViewService, std::move(completion));
}

void TLRoutePickerRemoteViewController::startDiscoveringAudioRoutes() {
    sendToService<Service>(&Service::startDiscoveringAudioRoutes);
}

void TLRoutePickerRemoteViewController::stopDiscoveringAudioRoutes() {
    sendToService<Service>(&Service::stopDiscoveringAudioRoutes);
}

void TLRoutePickerRemoteViewController::serviceReadyForDisplay() {
    if (const auto delegate = _delegate.lock())
        delegate->routePickerRemoteViewControllerDidBecomeReadyForDisplay(*this);
}

void TLRoutePickerRemoteViewController::viewServiceDidTerminateWithError(const std::shared_ptr<PNError>& error) {
    Base::viewServiceDidTerminateWithError(error);
    // The delegate may let go of this controller during the call, as TLRoutePickerView does, so
    // nothing after it should touch the members.
    if (const auto delegate = _delegate.lock())
        delegate->routePickerRemoteViewControllerConnectionDidFail(*this, error);
    TLAuditedLog("View service terminated with error: %@", error);
}
