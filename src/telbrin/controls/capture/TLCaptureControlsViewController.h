#pragma once

#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/controls/capture/TLCaptureControlsHost.h"
#include "telbrin/controls/container/TLControlsViewController.h"

class TLCaptureController;

/// The base of the control sets of a capture view. It owns the menu of cameras, microphones and qualities.
///
/// The view makes a set, and attaches itself and its controller for as long as it is in a window. A concrete set's
/// `loadView` takes its controls from the factories in TLCaptureControls.h, which bind them to key paths of the set
/// that begin with "captureController.". While the set is detached those read as null. Main thread.
class TLCaptureControlsViewController : public TLControlsViewController, public PNMenuDelegate {
    PN_OBJECT(TLCaptureControlsViewController, TLControlsViewController);

public:
    ~TLCaptureControlsViewController() override;

    // Both are held weakly, and null while the set is detached.
    std::shared_ptr<TLCaptureController> captureController() const { return _captureController.lock(); }
    void setCaptureController(const std::shared_ptr<TLCaptureController>& controller);
    std::shared_ptr<TLCaptureControlsHost> captureView() const { return _captureView.lock(); }
    void setCaptureView(const std::shared_ptr<TLCaptureControlsHost>& view);

    const std::shared_ptr<PNMenu>& sourceAndQualitySelectionMenu() const { return _menu; }

    // Actions

    void captureDeviceSelectionButtonPressed(PNObject* sender);
    void takeSelectedCaptureDeviceInputSourceItemFromRepresentedObjectOf(PNObject* menuItem);
    void takeSelectedCaptureQualityItemFromRepresentedObjectOf(PNObject* menuItem);

    void menuNeedsUpdate(PNMenu& menu) override;
    void menuWillOpen(PNMenu& menu) override;
    void showControlsForAuxiliaryControl() override;
    void hideControlsForAuxiliaryControl() override;

    // A bar along the bottom of the view, unless overridden.
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;
    DWSize intrinsicControlsContentViewSize() const override { return {PNViewNoInstrinsicMetric, 31}; }
    TLMargin controlsContentViewMargin() const override { return {6, 6, 6, 6}; }

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void addSectionHeader(std::string_view titleKey);
    std::shared_ptr<PNMenuItem> addChoice(std::string title, const char* action, const PNValue& choice,
                                          const PNValue& selected);
    void stopDiscovering();

    std::weak_ptr<TLCaptureController> _captureController;
    std::weak_ptr<TLCaptureControlsHost> _captureView;
    std::shared_ptr<PNMenu> _menu = PNMake<PNMenu>();
    /// The controller that looks for wireless devices while the menu is open.
    std::weak_ptr<TLCaptureController> _discoveringController;
    PNObservations _observations;
};
