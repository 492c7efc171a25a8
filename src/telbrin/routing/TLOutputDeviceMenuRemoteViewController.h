#pragma once

#include "platform/toolkit/remote/PNRemoteViewController.h"

/// The connection to `TLOutputDeviceMenuService`, for one showing of its menu. Main thread.
class TLOutputDeviceMenuRemoteViewController final : public PNRemoteViewController {
    PN_OBJECT(TLOutputDeviceMenuRemoteViewController, PNRemoteViewController);

public:
    using ErrorHandler = std::function<void(const std::shared_ptr<PNError>&)>;

    /// Called when the service breaks off.
    void setFarpaneConnectionErrorHandler(ErrorHandler handler) { _connectionErrorHandler = std::move(handler); }

    void viewServiceDidTerminateWithError(const std::shared_ptr<PNError>& error) override {
        if (_connectionErrorHandler)
            _connectionErrorHandler(error);
        Base::viewServiceDidTerminateWithError(error);
    }

private:
    ErrorHandler _connectionErrorHandler;
};
