#pragma once

#include "platform/media/capture/TLCaptureSession.h"
#include "platform/media/playback/TLVideoLayer.h"

class PreviewMailbox;

/// Shows the latest picture of a session's camera, and nothing while none passes its connection. Main thread.
class TLCaptureVideoPreviewLayer : public TLVideoLayer {
    PN_OBJECT(TLCaptureVideoPreviewLayer, TLVideoLayer);

public:
    explicit TLCaptureVideoPreviewLayer(std::shared_ptr<TLCaptureSession> session = nullptr);
    ~TLCaptureVideoPreviewLayer() override;

    const std::shared_ptr<TLCaptureSession>& session() const { return _session; }
    /// Leaves the former session, and connects to the camera that the new one has now.
    void setSession(std::shared_ptr<TLCaptureSession> session);

    /// Null while it has none.
    std::shared_ptr<TLCaptureConnection> connection() const;

protected:
    void didConstruct() override;

private:
    friend class TLCaptureConnection;

    void connect();
    void setLive(bool isLive);
    void takePicture();

    std::shared_ptr<TLCaptureSession> _session;
    /// Exists while pictures pass.
    std::shared_ptr<PreviewMailbox> _mailbox;
};
