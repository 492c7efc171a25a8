#include "telbrin/views/capture/TLCaptureView.h"

#include "platform/layers/LMLayer.h"
#include "platform/media/capture/TLCaptureDeviceInput.h"
#include "platform/runtime/PNException.h"
#include "telbrin/controls/capture/TLFloatingCaptureControlsViewController.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>

namespace {

std::shared_ptr<TLCaptureDevice> deviceOf(const std::shared_ptr<TLCaptureDeviceInput>& input) {
    return input ? input->device() : nullptr;
}

void logIgnoredException(std::string_view exception) {
    TLLog(PNLogType::Error, "*** TLCaptureView: ignoring exception '%@' that raised during delegate method", exception);
}

} // namespace

void TLCaptureView::declareKeys(PNKeys<Self>& keys) {
    keys.add("delegate", &Self::delegate);
    keys.add("captureController", &Self::captureController);
    // Observing these two must not switch the camera on, which their getters would.
    for (const std::string key : {"session", "fileOutput"})
        keys.add(key, [key](Self& view) { return view._captureController->valueForKeyPath(key); })
            .dependsOn("captureController." + key);
    keys.add("videoDevice", &Self::videoDevice).dependsOn("captureController.videoInput");
    keys.add("audioDevice", &Self::audioDevice).dependsOn("captureController.audioInput");
    keys.add("selectedCompressionOptionsIdentifier", &Self::selectedCompressionOptionsIdentifier,
             &Self::setSelectedCompressionOptionsIdentifier)
        .dependsOn("captureController.selectedQualityItem.identifier");
    keys.add("finishingRecording", &Self::isFinishingRecording, &Self::setFinishingRecording)
        .dependsOn("captureController.finishingRecording");
    declarePreviewKeys(keys);
    declareControlsKeys(keys);
}

TLCaptureView::TLCaptureView(const DWRect& frame)
    : TLControlsHostView(frame), _captureController(PNMake<TLCaptureController>()),
      _visibility(PNMake<TLControlsVisibility>(*this, static_cast<TLControlsVisibilityDelegate&>(*this))) {
    TLAuditedLogProem(this);
    _visibility->setInitiallyShown(true);
}

void TLCaptureView::didConstruct() {
    Base::didConstruct();
    layer()->setBackgroundColor(PNColor::blackColor());
    _observations += observe("captureController.videoInput", [this] {
        TLAuditedLog("CaptureView video input changed.");
        updateVideoPreviewLayerIfNeeded();
    });
}

TLCaptureView::~TLCaptureView() {
    _captureController->stopDefaultSession();
    TLAuditedLogProem(this);
}

// Windows

void TLCaptureView::setUp() {
    setUpIndicators();
    setUpControls();
    if (_usesDefaultSession)
        _captureController->startDefaultSession();
    _captureController->createDefaultSessionAndFileOutputAsynchronously();
    updateVideoPreviewLayerIfNeeded();
}

void TLCaptureView::viewWillMoveToWindow(PNWindow* window) {
    if (!std::exchange(_hasBeenSetUp, true))
        setUp();
    Base::viewWillMoveToWindow(window);
    if (!window) {
        _captureController->stopDefaultSession();
        detachControlSet();
    }
}

void TLCaptureView::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    if (window())
        attachControlSet();
}

// The session

void TLCaptureView::setSession(std::shared_ptr<TLCaptureSession> session, bool showVideoPreview,
                               bool showAudioPreview) {
    if (!PNAssertMainThread())
        return;
    PNAssert(!session || showVideoPreview || showAudioPreview,
             "TLCaptureView must either show video or audio preview when setting a session!");
    _usesDefaultSession = false;
    _captureController->setSession(std::move(session), showVideoPreview, showAudioPreview);
    updateVideoPreviewLayerIfNeeded();
}

std::shared_ptr<TLCaptureDevice> TLCaptureView::videoDevice() const {
    return deviceOf(_captureController->videoInput());
}

std::shared_ptr<TLCaptureDevice> TLCaptureView::audioDevice() const {
    return deviceOf(_captureController->audioInput());
}

void TLCaptureView::setCompressionOptions(const std::vector<PNDictionary>& options) {
    if (!PNAssertMainThread())
        return;
    TLCaptureQualityItems items;
    for (const PNDictionary& optionsOfItem : options)
        items.push_back(PNMake<TLCaptureQualityItem>(optionsOfItem));
    _captureController->setCaptureQualityItems(std::move(items));
}

std::optional<std::string> TLCaptureView::selectedCompressionOptionsIdentifier() const {
    const auto& item = _captureController->selectedQualityItem();
    return item ? std::optional(item->identifier()) : std::nullopt;
}

void TLCaptureView::setSelectedCompressionOptionsIdentifier(const std::optional<std::string>& identifier) {
    if (!PNAssertMainThread())
        return;
    for (const auto& item : _captureController->captureQualityItems())
        if (!identifier || item->identifier() == identifier)
            return _captureController->setSelectedQualityItem(item);
    if (!identifier)
        _captureController->setSelectedQualityItem(nullptr);
}

// Recording

void TLCaptureView::setDelegate(std::weak_ptr<TLCaptureViewDelegate> delegate) {
    if (!PNAssertMainThread())
        return;
    assign("delegate", _delegate, std::move(delegate));
    _captureController->setDelegate(PNWeak(_delegate.expired() ? nullptr : this));
}

void TLCaptureView::captureControllerStartRecordingToFileOutput(TLCaptureController&, TLCaptureFileOutput& fileOutput) {
    const auto host = delegate();
    if (!PNAssert(host != nullptr, "TLCaptureView delegate is nil."))
        return;
    try {
        host->captureViewStartRecordingToFileOutput(*this, fileOutput);
    } catch (const std::exception& exception) {
        logIgnoredException(exception.what());
    } catch (...) {
        logIgnoredException("unknown");
    }
}

// Archiving

void TLCaptureView::encodeWithCoder(PNCoder& coder) {
    Base::encodeWithCoder(coder);
    coder.encode(TLControlsStyleCoderKey, _controlsStyle);
    coder.encode(TLVideoGravityCoderKey, videoGravity());
    TLEncodeMargin(coder, TLFloatingCaptureControlsMarginCoderKey, _floatingMargin);
    coder.encode(TLUsesDefaultSessionCoderKey, _usesDefaultSession);
    coder.encode(TLShowsControlPaneCoderKey, showsControlsPane());
}

void TLCaptureView::decodeWithCoder(PNCoder& coder) {
    Base::decodeWithCoder(coder);
    setControlsStyle(coder.decode(TLControlsStyleCoderKey, _controlsStyle));
    setVideoGravity(coder.decode(TLVideoGravityCoderKey, videoGravity()));
    _usesDefaultSession = coder.decode(TLUsesDefaultSessionCoderKey, true);
    _visibility->setInitiallyShown(coder.decode(TLShowsControlPaneCoderKey, true));

    const TLMargin margin = TLDecodeMargin(coder, TLFloatingCaptureControlsMarginCoderKey);
    const TLMargin total = TLFloatingCaptureControlsViewController::marginWith(margin);
    if (std::min({total.top, total.right, total.bottom, total.left}) >= 0)
        setFloatingCaptureControlsMargin(margin);
    else
        coder.fail("The margin of the floating controls is negative.");
}
