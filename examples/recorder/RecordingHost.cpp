/*
 * Picks a free file name each time the capture view starts a recording, and keeps hold of the
 * output until its completion handler has run. That handler clears _runningOutput, which finish()
 * waits for, and on an error notes the failure and puts a banner over the view. The banner stays
 * until the next recording starts, but _hasFailed is never reset, so one failure marks the whole
 * run.
 */
#include "recorder/RecordingHost.h"

#include "platform/layers/LMLayer.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLErrorAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

#include <cstdio>
#include <filesystem>

namespace {

// With "talk.mp4" and "talk 2.mp4" there, this gives "talk 3.mp4": each name is built from the
// wanted one, so numbers do not pile up. If a path cannot be examined, exists() gives false and
// that path is taken.
std::string unusedPathLike(const std::filesystem::path& wanted) {
    std::filesystem::path path = wanted;
    std::error_code ignored;
    for (int number = 2; std::filesystem::exists(path, ignored); ++number)
        path.replace_filename(PNFormat("%@ %d%@", wanted.stem().string(), number, wanted.extension().string()));
    return path;
}

} // namespace

RecordingHost::RecordingHost(std::shared_ptr<TLCaptureView> view, std::string path)
    : _view(std::move(view)), _path(std::move(path)) {}

void RecordingHost::didConstruct() {
    Base::didConstruct();
    // The host owns the view, so the view gets a weak reference back; a strong one would keep both
    // alive for good.
    _view->setDelegate(PNWeak(this));
}

void RecordingHost::captureViewStartRecordingToFileOutput(TLCaptureView&, TLCaptureFileOutput& fileOutput) {
    if (_errorBanner)
        std::exchange(_errorBanner, nullptr)->removeFromSuperview();
    // Set before the start: if the handler ran at once and this came after it, finish() would wait
    // for ever.
    _runningOutput = PNRetain(&fileOutput);
    fileOutput.startRecordingToOutputFileURL(
        PNURL::fileURL(unusedPathLike(_path)),
        ifAlive([this](const PNURL& url, const std::shared_ptr<PNError>& error) { recordingDidFinish(url, error); }));
}

void RecordingHost::recordingDidFinish(const PNURL& url, const std::shared_ptr<PNError>& error) {
    _runningOutput = nullptr;
    if (!error)
        return;
    _hasFailed = true;
    const std::string message = PNFormat("%@: %@", url.lastPathComponent(), TLLocalizedSummary(*error));
    std::fprintf(stderr, "%s\n", message.c_str());
    showErrorBanner(message);
}

void RecordingHost::showErrorBanner(const std::string& message) {
    const auto label = TLMakeView<PNTextField>();
    label->setStringValue(message);
    label->setTextColor(PNColor::whiteColor());
    label->setLineBreakMode(PNLineBreakMode::WordWrapping);
    // Lets a long message wrap within the banner rather than push the window wider.
    label->setContentCompressionResistancePriority(1, PNLayoutOrientation::Horizontal);

    _errorBanner = TLMakeView();
    _errorBanner->layer()->setBackgroundColor({0.6, 0.1, 0.1});
    _errorBanner->addSubview(label);
    _view->addSubview(_errorBanner);
    // The banner is tied to the top and both sides but not to the bottom, so its height is that of
    // the label and 8 points above and below.
    const PNVisualFormat format({{"banner", _errorBanner}, {"label", label}});
    for (const char* picture : {"H:|[banner]|", "V:|[banner]", "H:|-(12)-[label]-(12)-|", "V:|-(8)-[label]-(8)-|"})
        format.activate(picture);
}

void RecordingHost::finish() {
    if (_runningOutput)
        _runningOutput->stopRecording();
    // The file is completed while the loop runs. With no recording under way this returns at once.
    PNRunLoop::main().runUntil([this] { return !_runningOutput; });
}
