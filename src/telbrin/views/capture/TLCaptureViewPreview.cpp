// The camera's picture, and what covers it while there is none.

#include "platform/media/capture/TLCaptureVideoPreviewLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"
#include "telbrin/views/capture/TLCameraDisabledView.h"
#include "telbrin/views/capture/TLCaptureView.h"
#include "telbrin/views/shared/TLLoadingIndicatorView.h"

void TLCaptureView::declarePreviewKeys(PNKeys<Self>& keys) {
    keys.add("videoPreviewLayer", &Self::_videoPreviewLayer);
    keys.add("videoGravity", &Self::videoGravity, &Self::setVideoGravity).exposedAsBinding();
    keys.add("readyForDisplay", &Self::isReadyForDisplay).dependsOn("videoPreviewLayer.readyForDisplay");
}

void TLCaptureView::setUpIndicators() {
    const auto placeholder = PNMake<TLCameraDisabledView>();
    TLAddFillingSubview(*this, placeholder);
    placeholder->bind(PNHiddenBinding, *_captureController, "deviceDisabledDescription", PNBindingOptions::isNil());
    placeholder->cameraDisabledReasonTextField()->bind(PNValueBinding, *_captureController,
                                                       "deviceDisabledDescription");

    const auto wheel = PNMake<TLLoadingIndicatorView>();
    TLAddFillingSubview(*this, wheel);
    wheel->bind(PNHiddenBinding, *_captureController, "captureSessionRunning");
}

std::string TLCaptureView::videoGravity() const {
    return _videoPreviewLayer ? _videoPreviewLayer->videoGravity() : _videoGravity;
}

void TLCaptureView::setVideoGravity(std::string_view gravity) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(this, "videoGravity: %@", gravity);
    auto change = changing("videoGravity");
    _videoGravity = gravity;
    if (_videoPreviewLayer)
        _videoPreviewLayer->setVideoGravity(gravity);
}

bool TLCaptureView::isReadyForDisplay() const {
    return _videoPreviewLayer && _videoPreviewLayer->isReadyForDisplay();
}

void TLCaptureView::setFrameSize(DWSize size) {
    Base::setFrameSize(size);
    if (_videoPreviewLayer)
        _videoPreviewLayer->setFrame(bounds());
}

void TLCaptureView::updateVideoPreviewLayerIfNeeded() {
    const auto session = _captureController->sessionHasBeenSet() ? _captureController->session() : nullptr;
    const auto input = session ? _captureController->videoInput() : nullptr;
    if (input && !_videoPreviewLayer)
        makeVideoPreviewLayer(session);
    if (!_videoPreviewLayer)
        return;
    if (!session)
        return _videoPreviewLayer->setSession(nullptr);

    const TLCaptureSession::Configuration configuration(*session);
    if (_videoPreviewLayer->session() != session)
        _videoPreviewLayer->setSession(session);
    const auto connection = _videoPreviewLayer->connection();
    if (connection && (!input || connection->input() == input))
        connection->setEnabled(input != nullptr);
    else if (input)
        connectVideoPreviewLayer(*session, *input);
}

void TLCaptureView::makeVideoPreviewLayer(const std::shared_ptr<TLCaptureSession>& session) {
    const auto preview = PNMake<TLCaptureVideoPreviewLayer>(session);
    preview->setAnimatesImplicitly(false);
    preview->setFrame(bounds());
    preview->setVideoGravity(_videoGravity);
    layer()->insertSublayer(preview, 0);
    assign("videoPreviewLayer", _videoPreviewLayer, preview);
}

void TLCaptureView::connectVideoPreviewLayer(TLCaptureSession& session, const TLCaptureDeviceInput& input) {
    const auto port = input.portWithMediaType(TLMediaTypeVideo);
    if (!PNAssert(port != nullptr, "Video device must contain a port with media type video."))
        return;
    if (const auto former = _videoPreviewLayer->connection())
        session.removeConnection(*former);
    const auto connection = PNMake<TLCaptureConnection>(port, _videoPreviewLayer);
    if (PNAssert(session.canAddConnection(*connection), "Adding preview layer connection failed:"))
        session.addConnection(connection);
}
