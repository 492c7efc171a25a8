#pragma once

#include "platform/runtime/PNError.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/remote/PNViewService.h"

/// A host's end of its connection to a view service. It shows the service's view, and the two talk only by messages
/// that arrive later and in order. The connection lasts until this is destroyed or the service terminates.
///
/// Services run in this process, on the main thread, as does everything here.
class PNRemoteViewController : public PNViewController {
    PN_OBJECT(PNRemoteViewController, PNViewController);

public:
    template <class Remote>
    using ConnectionHandler = std::function<void(std::shared_ptr<Remote>, std::shared_ptr<PNError>)>;

    /// Starts the service. The handler later gets a new `Remote` that is connected to it, or an error.
    template <std::derived_from<PNRemoteViewController> Remote>
    static void requestViewController(const PNViewService& service, ConnectionHandler<Remote> handler) {
        PNQueue::main().async([service, handler = std::move(handler)] {
            auto remote = PNMake<Remote>();
            const auto error = remote->connect(service);
            handler(error ? nullptr : std::move(remote), error);
        });
    }

    ~PNRemoteViewController() override;

    /// Calls `errorHandler` in place of `message` when the service has gone or does not adopt the interface.
    template <class Interface>
    void sendToService(std::function<void(Interface&)> message, std::function<void()> errorHandler = {}) {
        PNQueue::main().async(ifAlive([this, message = std::move(message), errorHandler = std::move(errorHandler)] {
            if (const auto service = std::dynamic_pointer_cast<Interface>(_service))
                message(*service);
            else if (errorHandler)
                errorHandler();
        }));
    }

    /// An override calls this, which ends the connection.
    virtual void viewServiceDidTerminateWithError(const std::shared_ptr<PNError>& error);

protected:
    void loadView() override;

private:
    std::shared_ptr<PNError> connect(const PNViewService& service);
    void disconnect();

    std::shared_ptr<PNServiceViewController> _service;
};
