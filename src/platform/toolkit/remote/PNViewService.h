#pragma once

#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNViewController.h"

class PNError;

/// A service's end of its connection to a `PNRemoteViewController`, which owns it. Constraints give its view its size.
/// Main thread.
class PNServiceViewController : public PNViewController {
    PN_OBJECT(PNServiceViewController, PNViewController);

public:
    /// The message arrives later, unless the host has gone by then or does not adopt the interface.
    template <class Interface>
    void sendToHost(std::function<void(Interface&)> message) {
        PNQueue::main().async(ifAlive([this, message = std::move(message)] {
            if (const auto host = std::dynamic_pointer_cast<Interface>(_host.lock()))
                message(*host);
        }));
    }

    /// Breaks off the connection, after the messages already sent.
    void terminateWithError(std::shared_ptr<PNError> error);

protected:
    virtual void hostDidConnect() {}
    virtual void hostDidDisconnect() {}

private:
    friend class PNRemoteViewController;

    std::weak_ptr<PNObject> _host;
};

/// Names a piece of user interface that is kept apart from its host, and says how to start it. Main thread.
struct PNViewService {
    /// Answers null to refuse the connection.
    using Factory = std::function<std::shared_ptr<PNServiceViewController>()>;

    std::shared_ptr<PNServiceViewController> start() const;
    /// Has `standIn` serve the requests for this service while the answer is held. One at a time.
    PNObservation replace(Factory standIn) const;

    std::string_view bundleIdentifier;
    std::shared_ptr<PNServiceViewController> (*makeViewController)();
};
