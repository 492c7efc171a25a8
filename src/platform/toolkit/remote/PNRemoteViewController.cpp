/*
 * Connects a host to the service it shows. The host owns the service, which points back weakly, so
 * the two do not keep each other alive.
 */
#include "platform/toolkit/remote/PNRemoteViewController.h"

#include "platform/runtime/PNFormat.h"

#include <cerrno>

PNRemoteViewController::~PNRemoteViewController() {
    disconnect();
}

std::shared_ptr<PNError> PNRemoteViewController::connect(const PNViewService& service) {
    _service = service.start();
    if (!_service)
        return PNError::posix(ECONNREFUSED, PNFormat("The service %@ could not be started.", service.bundleIdentifier));
    // Set before the service hears of the connection, so that it can already send messages from
    // hostDidConnect.
    _service->_host = PNWeak(this);
    _service->hostDidConnect();
    return nullptr;
}

void PNRemoteViewController::disconnect() {
    // Emptying the member first makes a second call harmless, as when the destructor follows a
    // termination, and hostDidDisconnect runs once.
    if (const auto service = std::exchange(_service, nullptr)) {
        service->_host.reset();
        service->hostDidDisconnect();
    }
}

void PNRemoteViewController::viewServiceDidTerminateWithError(const std::shared_ptr<PNError>&) {
    disconnect();
}

void PNRemoteViewController::loadView() {
    const auto frame = PNMake<PNView>();
    // Without a service the view stays an empty frame.
    if (_service) {
        const auto& served = _service->view();
        frame->setTranslatesAutoresizingMaskIntoConstraints(false);
        served->setTranslatesAutoresizingMaskIntoConstraints(false);
        frame->addSubview(served);
        served->pinEdgesTo(*frame);
    }
    setView(frame);
}
