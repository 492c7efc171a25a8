#pragma once

#include "platform/runtime/PNURL.h"
#include "telbrin/views/capture/TLCaptureView.h"

class PNError;

/// The host's side of a capture view: it says where a recording goes, and shows why one was cut short.
///
/// The first recording goes to the given path, and later ones beside it: "talk.mp4", "talk 2.mp4"...
class RecordingHost final : public PNObject, public TLCaptureViewDelegate {
    PN_OBJECT(RecordingHost, PNObject);

public:
    RecordingHost(std::shared_ptr<TLCaptureView> view, std::string path);

    /// Stops a running recording, and returns when its file is complete.
    void finish();
    bool hasFailed() const { return _hasFailed; }

    void captureViewStartRecordingToFileOutput(TLCaptureView& view, TLCaptureFileOutput& fileOutput) override;

protected:
    void didConstruct() override;

private:
    void showErrorBanner(const std::string& message);
    void recordingDidFinish(const PNURL& url, const std::shared_ptr<PNError>& error);

    const std::shared_ptr<TLCaptureView> _view;
    const std::string _path;
    /// Exists until the file is complete.
    std::shared_ptr<TLCaptureFileOutput> _runningOutput;
    bool _hasFailed = false;
    std::shared_ptr<PNView> _errorBanner;
};
