#pragma once

#include "telbrin/controls/capture/TLCaptureControlsRecordingViewController.h"

/// A bar along the bottom of the capture view: record, the recording's status, the volume and the device menu.
class TLInlineCaptureControlsViewController final : public TLCaptureControlsRecordingViewController {
    PN_OBJECT(TLInlineCaptureControlsViewController, TLCaptureControlsRecordingViewController);

public:
    /// Mutes, or brings back the volume from before.
    void volumeButtonPressed(PNObject* sender);

protected:
    void loadView() override;
    std::shared_ptr<PNImage> recordButtonImageNamed(std::string_view name) const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    float _unmutedVolume = 1;
};
