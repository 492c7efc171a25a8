#pragma once

#include "platform/media/capture/TLCaptureConnection.h"

/// A destination in a session, with at most one connection for each media type. Main thread.
class TLCaptureOutput : public PNObject {
    PN_OBJECT(TLCaptureOutput, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// In the order they were added.
    std::vector<std::shared_ptr<TLCaptureConnection>> connections() const;
    std::shared_ptr<TLCaptureConnection> connectionWithMediaType(std::string_view mediaType) const;

protected:
    std::shared_ptr<TLCaptureSession> session() const { return _session.lock(); }

private:
    friend class TLCaptureConnection;
    friend class TLCaptureSession;

    virtual bool takesMediaType(std::string_view mediaType) const = 0;
    /// Who takes the samples of its connections now; may be null.
    virtual std::shared_ptr<CaptureConsumer> consumer() const = 0;
    /// The session was configured, started or stopped, or the output has left it.
    virtual void sessionDidChange() {}
    /// A device that is connected to the output no longer delivers.
    virtual void inputDidFail(const std::shared_ptr<PNError>&) {}

    std::weak_ptr<TLCaptureSession> _session;
};
