#pragma once

#include "telbrin/controls/capture/TLCaptureControlsRecordingViewController.h"

/// A panel that the user can drag over the picture:
///
///     volume        record, device menu        device error
///     time    --------- level meter ---------          size
class TLFloatingCaptureControlsViewController final : public TLCaptureControlsRecordingViewController {
    PN_OBJECT(TLFloatingCaptureControlsViewController, TLCaptureControlsRecordingViewController);

public:
    /// The panel's own margin with that of its capture view added.
    static TLMargin marginWith(const TLMargin& hostMargin);

    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;
    TLControlsLayoutStyle layoutStyle() const override { return TLControlsLayoutStyle::Floating; }
    DWSize intrinsicControlsContentViewSize() const override { return {318, 75}; }
    TLMargin controlsContentViewMargin() const override;
    bool movableControlsContentView() const override;

protected:
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
};
