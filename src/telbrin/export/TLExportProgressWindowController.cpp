/*
 * Connects an export session to the window that shows it, and settles which of the two ends first.
 * Normally the session reports its end, didEnd records the response and takes the window off the
 * screen, and didLeaveScreen then closes it and calls the completion. When the window goes first,
 * didLeaveScreen parks the completion in _whenEnded, cancels the session, and didEnd calls it once
 * the session reports. The status text is computed from the error, the flags and the estimate, and
 * reaches the window through a binding.
 */
#include "telbrin/export/TLExportProgressWindowController.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "telbrin/export/SonaricExportSession.h"
#include "telbrin/export/TLEstimatedDurationFormatter.h"
#include "telbrin/export/TLExportProgressWindow.h"
#include "telbrin/utilities/TLBundle.h"

void TLExportProgressWindowController::declareKeys(PNKeys<Self>& keys) {
    keys.add("estimatedTimeRemaining", &Self::estimatedTimeRemaining);
    keys.add("error", &Self::error, &Self::setError);
    keys.add("cancelled", &Self::isCancelled);
    keys.add("finished", &Self::isFinished);
    // The status field is bound to this key, so a new input to statusString() has to be listed
    // here or the text goes stale.
    keys.add("statusString", &Self::statusString).dependsOn("error", "estimatedTimeRemaining", "cancelled", "finished");
    keys.action("cancel:", &Self::cancel);
}

TLExportProgressWindowController::TLExportProgressWindowController(std::shared_ptr<TLAsset> asset,
                                                                   std::shared_ptr<TLVideoComposition> videoComposition,
                                                                   std::shared_ptr<TLAudioMix> audioMix,
                                                                   const KNTimeRange& timeRange, PNURL outputURL)
    : _request{std::move(asset), std::move(videoComposition), std::move(audioMix), timeRange, std::move(outputURL)} {}

TLExportProgressWindowController::~TLExportProgressWindowController() {
    // There is no session if didConstruct never ran, and nothing to cancel once a response is
    // recorded.
    if (_exportSession && !_response)
        _exportSession->cancel();
}

void TLExportProgressWindowController::didConstruct() {
    Base::didConstruct();
    // The session needs a weak reference to this controller, which a constructor cannot give yet.
    // Emptying _request keeps the controller from holding on to the media.
    const auto [asset, videoComposition, audioMix, timeRange, outputURL] = std::exchange(_request, {});
    _exportSession =
        PNMake<SonaricExportSession>(asset, videoComposition, audioMix, timeRange, PNWeak(this), outputURL);
}

// The window

void TLExportProgressWindowController::loadWindow() {
    const auto window = PNMake<TLExportProgressWindow>(_screen);
    window->statusField().bind(PNValueBinding, *this, "statusString");
    window->cancelButton().setTarget(this);
    window->cancelButton().setAction("cancel:");
    window->layoutIfNeeded();
    setWindow(window);
}

TLExportProgressWindow& TLExportProgressWindowController::progressWindow() {
    return dynamic_cast<TLExportProgressWindow&>(*window());
}

void TLExportProgressWindowController::runForWindow(PNWindow* parent, Completion completion) {
    // Keeps the controller alive through the sheet or the modal loop, even if the caller drops it
    // meanwhile. The parent is held weakly and may be gone by the end.
    const auto self = PNRetain(this);
    const auto weakParent = PNWeak(parent);
    // An export can end before it is ever shown; its result is then delivered without running a
    // sheet or modal loop.
    if (_response)
        return didLeaveScreen(parent, completion);
    // loadWindow reads this, so it must be set before window() is first called.
    _screen = parent ? parent->screen() : nullptr;

    if (parent && parent->windowController() && parent->windowController()->document()) {
        // stopModalWithCode finds the sheet's parent through this.
        setPresentingWindow(parent);
        parent->beginSheet(window(), [self, weakParent, completion = std::move(completion)](PNModalResponse) {
            self->didLeaveScreen(weakParent.lock().get(), completion);
        });
    } else {
        {
            const PNScopedValue running(_isRunningModally, true);
            PNApplication::shared().runModalForWindow(window());
        }
        // The callback refers to this variable and to completion on the stack, even when it is
        // parked in _whenEnded. That holds only because the wait below does not return before the
        // callback has run.
        bool hasCompleted = false;
        didLeaveScreen(weakParent.lock().get(), [&](PNModalResponse response) {
            hasCompleted = true;
            if (completion)
                completion(response);
        });
        PNRunLoop::main().runUntil([&] { return hasCompleted; });
    }
}

void TLExportProgressWindowController::didLeaveScreen(PNWindow* parent, Completion completion) {
    const bool hasEnded = _response.has_value();
    close();
    // close() has already set _finished, but statusString() puts the error first, so the notice
    // still gets the error text.
    if (_error && parent)
        progressWindow().showFailure(statusString(), *parent);
    if (hasEnded) {
        if (completion)
            completion(*_response);
        return;
    }
    // The export may still finish its file before it hears of the cancellation.
    _whenEnded = [self = PNRetain(this), completion = std::move(completion)] {
        if (completion)
            completion(PNModalResponse::Abort);
    };
    // The callback is stored before this request, so that the session's final report finds it.
    // Whatever that report is, success included, the completion receives Abort.
    cancel();
}

void TLExportProgressWindowController::didEnd(PNModalResponse code) {
    // Taking the callback out of the member makes it run once and breaks the cycle by which it
    // keeps this controller alive.
    if (const auto whenEnded = std::exchange(_whenEnded, {}))
        whenEnded();
    else
        stopModalWithCode(code);
}

void TLExportProgressWindowController::stopModalWithCode(PNModalResponse code) {
    // Recorded before the window is ended, because didLeaveScreen tells by it whether the export
    // or the window ended first. Without a window, runForWindow picks it up later.
    _response = code;
    if (!isWindowLoaded())
        return;
    if (window()->isModalPanel())
        PNApplication::shared().stopModalWithCode(code);
    else if (_isRunningModally)
        window()->orderOut(); // Another modal window runs on top; ours ends after it.
    else if (const auto parent = presentingWindow())
        parent->endSheet(*window(), code);
}

void TLExportProgressWindowController::close() {
    {
        // The inner block completes the change of "finished" before the base class closes the
        // window.
        auto change = changing("finished");
        _finished = true;
        if (isWindowLoaded())
            progressWindow().progressIndicator().stopAnimation();
    }
    Base::close();
}

// Only asks: "cancelled" turns true when the session reports it, and an export that finishes first
// still counts as a success.
void TLExportProgressWindowController::cancel() {
    _exportSession->cancel();
}

std::string TLExportProgressWindowController::statusString() const {
    if (_error) {
        const std::string& reason = _error->localizedFailureReason();
        return reason.empty() ? _error->localizedDescription()
                              : PNFormat("%@ %@", _error->localizedDescription(), reason);
    }
    // Both flags are set once a cancelled export's window has closed, and "Canceled" wins.
    if (_cancelled || _finished)
        return TLLocalizedString(_cancelled ? "Canceled" : "Finished");

    std::string activity = TLLocalizedString("Exporting...");
    if (!std::isfinite(_estimatedTimeRemaining))
        return activity;
    // With 130 seconds left the English text is "Exporting... - About 3 minutes".
    const std::string estimate = PNMake<TLEstimatedDurationFormatter>()->stringForTimeInterval(_estimatedTimeRemaining);
    return activity.empty() ? estimate : PNFormat(TLLocalizedString("%@ - %@"), activity, estimate);
}

// What the session reports

void TLExportProgressWindowController::exportSessionDidStart() {
    // A start reported after close() must not set the indicator going again.
    if (isWindowLoaded() && !_finished)
        progressWindow().progressIndicator().startAnimation();
}

void TLExportProgressWindowController::exportSessionDidReachPercentProgress(float progress) {
    if (isWindowLoaded())
        progressWindow().progressIndicator().setDoubleValue(progress);
    _progressEstimator.setProgress(progress);
    // Progress 1 is the finished export. Reports of 0.1 at 100 seconds and 0.2 at 110 put the end
    // at 190, so 80 seconds remain; the first report alone gives NaN.
    const double endDate = _progressEstimator.estimatedDateForProgress(1).value_or(PNNaN);
    assignIfChanged("estimatedTimeRemaining", _estimatedTimeRemaining, endDate - PNClock::absoluteTime());
}

void TLExportProgressWindowController::exportSessionDidSucceed() {
    didEnd(PNModalResponse::OK);
}

void TLExportProgressWindowController::exportSessionDidCancel() {
    // Set before didEnd, so the status is right by the time the window is ended.
    assign("cancelled", _cancelled, true);
    didEnd(PNModalResponse::Cancel);
}

void TLExportProgressWindowController::exportSessionDidFailWithError(const std::shared_ptr<PNError>& error) {
    // didLeaveScreen decides by _error whether to show the failure, so it must be set before
    // didEnd.
    setError(error);
    if (isWindowLoaded())
        progressWindow().statusField().setStringValue(error ? error->localizedFailureReason() : "");
    didEnd(PNModalResponse::Cancel);
}
