/*
 * Ties a video layer to a session through a connection and shows the pictures that pass it. The
 * connection is made once the layer is constructed and again when the session changes, and it is
 * looked up in the session rather than stored. While the layer is live a mailbox exists, whose
 * callback takes a frame out and sets it, with a description of its shape, as the layer's picture.
 */
#include "platform/media/capture/TLCaptureVideoPreviewLayer.h"

#include "platform/media/capture/private/PreviewMailbox.h"
#include "platform/media/playback/private/TLPlaybackPicture.h"

namespace {

/// The shape of a picture, as a layer wants to be told it.
std::shared_ptr<const StreamInfo> describe(const AVFrame& frame, double pixelAspect) {
    FFmpegHandle<AVCodecParameters> parameters = makeCodecParameters();
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->width = frame.width;
    parameters->height = frame.height;
    return std::make_shared<StreamInfo>(StreamInfo{.parameters = std::move(parameters), .pixelAspect = pixelAspect});
}

} // namespace

TLCaptureVideoPreviewLayer::TLCaptureVideoPreviewLayer(std::shared_ptr<TLCaptureSession> session)
    : _session(std::move(session)) {}

TLCaptureVideoPreviewLayer::~TLCaptureVideoPreviewLayer() {
    // Its connection no longer knows it.
    if (_session)
        _session->removeConnections(
            [](auto& connection) { return !connection.output() && !connection.videoPreviewLayer(); });
}

// `connect` hands out `PNRetain(this)`, so it runs here and not in the constructor.
void TLCaptureVideoPreviewLayer::didConstruct() {
    Base::didConstruct();
    connect();
}

void TLCaptureVideoPreviewLayer::setSession(std::shared_ptr<TLCaptureSession> session) {
    if (session == _session)
        return;
    // This must come before `_session` changes, since `connection()` searches the session held
    // there.
    if (const auto former = connection())
        _session->removeConnection(*former);
    _session = std::move(session);
    connect();
}

void TLCaptureVideoPreviewLayer::connect() {
    if (_session)
        _session->addConnectionIfPossible(
            PNMake<TLCaptureConnection>(_session->preferredPort(TLMediaTypeVideo), PNRetain(this)));
}

std::shared_ptr<TLCaptureConnection> TLCaptureVideoPreviewLayer::connection() const {
    if (_session)
        for (const auto& connection : _session->connections())
            if (connection->videoPreviewLayer().get() == this)
                return connection;
    return nullptr;
}

// The picture is cleared both ways, so none from an earlier live period stays on show.
void TLCaptureVideoPreviewLayer::setLive(bool isLive) {
    _mailbox = isLive ? std::make_shared<PreviewMailbox>(ifAlive([this] { takePicture(); })) : nullptr;
    setPicture(nullptr);
}

void TLCaptureVideoPreviewLayer::takePicture() {
    // The mailbox may be gone when its callback runs, or may yield no frame; the picture on show
    // then stays.
    FrameHandle frame = _mailbox ? _mailbox->take() : nullptr;
    if (!frame)
        return;
    const auto& format = connection()->input()->device()->activeFormat();
    auto stream = describe(*frame, format ? format->pixelAspectRatio : 1);
    setPicture(std::make_shared<TLPlaybackPicture>(TLPlaybackPicture{std::move(frame), std::move(stream)}));
}
