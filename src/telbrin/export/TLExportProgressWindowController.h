#pragma once

#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNURL.h"
#include "platform/toolkit/PNWindowController.h"
#include "telbrin/export/TLExportSessionHelper.h"
#include "telbrin/export/TLProgressEstimator.h"

class SonaricExportSession;
class TLAsset;
class TLAudioMix;
class TLExportProgressWindow;
class TLVideoComposition;

/// Runs one export, which starts when the controller is made, and shows its progress in a sheet or a modal window.
/// That ends with `PNModalResponse::OK` when the export succeeds, and with `Cancel` when it is cancelled or fails.
///
///     const auto exporting = PNMake<TLExportProgressWindowController>(asset, nullptr, nullptr, range, url);
///     exporting->runForWindow(window, [](PNModalResponse response) { ... });
///
/// Keys: "statusString", "estimatedTimeRemaining", "error", "cancelled", "finished". Main thread.
class TLExportProgressWindowController : public PNWindowController, public TLExportSessionHelperDelegate {
    PN_OBJECT(TLExportProgressWindowController, PNWindowController);

public:
    using Completion = std::function<void(PNModalResponse)>;

    /// The arguments are those of a `SonaricExportSession`.
    TLExportProgressWindowController(std::shared_ptr<TLAsset> asset,
                                     std::shared_ptr<TLVideoComposition> videoComposition,
                                     std::shared_ptr<TLAudioMix> audioMix, const KNTimeRange& timeRange,
                                     PNURL outputURL);
    /// An export that nobody follows any more is cancelled, and leaves no file.
    ~TLExportProgressWindowController() override;

    /// Shows the progress: as a sheet when `parent` belongs to a document, and else modally, in which case the call
    /// returns only after `completion`. The reason for a failure stays over `parent`, which may be null, until the user
    /// dismisses it. A window that is closed from outside cancels the export, and ends with `Abort` once the export has
    /// stopped writing, so that whatever it wrote may then be removed.
    void runForWindow(PNWindow* parent, Completion completion);

    /// For whoever shows the window in another way: the window that it is a sheet of.
    std::shared_ptr<PNWindow> presentingWindow() const { return _presentingWindow.lock(); }
    void setPresentingWindow(PNWindow* window) { _presentingWindow = PNWeak(window); }
    TLExportProgressWindow& progressWindow();

    void cancel();
    void close() override;
    void stopModalWithCode(PNModalResponse code);

    std::string statusString() const;
    /// In seconds; NaN or infinite without an estimate.
    double estimatedTimeRemaining() const { return _estimatedTimeRemaining; }
    const std::shared_ptr<PNError>& error() const { return _error; }
    void setError(std::shared_ptr<PNError> error) { assign("error", _error, std::move(error)); }
    bool isCancelled() const { return _cancelled; }
    /// Whether the window has been closed.
    bool isFinished() const { return _finished; }

    void exportSessionDidStart() override;
    void exportSessionDidReachPercentProgress(float progress) override;
    void exportSessionDidSucceed() override;
    void exportSessionDidCancel() override;
    void exportSessionDidFailWithError(const std::shared_ptr<PNError>& error) override;

protected:
    void didConstruct() override;
    void loadWindow() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    void didLeaveScreen(PNWindow* parent, Completion completion);
    void didEnd(PNModalResponse code);

    /// Until `didConstruct` has handed it to the session.
    struct {
        std::shared_ptr<TLAsset> asset;
        std::shared_ptr<TLVideoComposition> videoComposition;
        std::shared_ptr<TLAudioMix> audioMix;
        KNTimeRange timeRange;
        PNURL outputURL;
    } _request;

    std::shared_ptr<SonaricExportSession> _exportSession;
    TLProgressEstimator _progressEstimator;
    std::weak_ptr<PNWindow> _presentingWindow;
    /// Null for the main one.
    std::shared_ptr<PNScreen> _screen;
    double _estimatedTimeRemaining = PNNaN;
    std::shared_ptr<PNError> _error;
    /// Absent until the export has ended.
    std::optional<PNModalResponse> _response;
    /// Set when the window left the screen before the export ended; called when it has.
    std::function<void()> _whenEnded;
    bool _isRunningModally = false;
    bool _cancelled = false;
    bool _finished = false;
};
