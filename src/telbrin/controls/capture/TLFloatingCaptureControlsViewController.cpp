/*
 * Lays out the floating panel from the shared control factories: a top row with volume, record
 * button, device menu and error sign, and the status row below it. Its margin and whether it can
 * be moved are asked of the host view each time, with defaults for a detached set.
 */
#include "telbrin/controls/capture/TLFloatingCaptureControlsViewController.h"

#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/capture/TLCaptureControls.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLFloatingCaptureControlsViewController::declareKeys(PNKeys<Self>& keys) {
    // Whether the panel can be moved is computed from the host, so a change there has to be
    // announced under this key as well.
    keys.extend("movableControlsContentView").dependsOn("captureView.showsControlsPane");
}

std::shared_ptr<PNImage> TLFloatingCaptureControlsViewController::backgroundBackdropViewMaskImage() const {
    return TLImageNamed("FloatingControlsRegularBackdropViewMask");
}

TLMargin TLFloatingCaptureControlsViewController::marginWith(const TLMargin& hostMargin) {
    constexpr double own = 8;
    // A host margin of 20 at the bottom and 0 elsewhere gives 28 at the bottom and 8 on the other
    // sides.
    return {hostMargin.top + own, hostMargin.right + own, hostMargin.bottom + own, hostMargin.left + own};
}

TLMargin TLFloatingCaptureControlsViewController::controlsContentViewMargin() const {
    const auto host = captureView();
    // A detached panel falls back on its own margin of 8 all round.
    return marginWith(host ? host->floatingCaptureControlsMargin() : TLMarginZero);
}

bool TLFloatingCaptureControlsViewController::movableControlsContentView() const {
    const auto host = captureView();
    return host && host->showsControlsPane();
}

void TLFloatingCaptureControlsViewController::loadView() {
    const auto volume = makeCaptureVolumeControl(*this);
    const auto record = makeRecordControl(*this, 24, 10);
    const auto deviceButton = makeCaptureDeviceSelectionButton(*this);
    const auto status = makeRecordingStatusView(*this);

    const auto center = TLMakeView();
    center->setSubviews({deviceButton, record});
    const auto topRow = TLMakeView<PNStackView>();
    topRow->setSpacing(0);
    topRow->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    topRow->addView(volume, PNStackViewGravity::Leading);
    topRow->addView(center, PNStackViewGravity::Center);
    topRow->addView(makeCaptureDeviceErrorImageView(*this), PNStackViewGravity::Trailing);

    const auto root = TLMakeView();
    root->setSubviews({topRow, status});
    const PNVisualFormat format(
        {{"topRow", topRow}, {"status", status}, {"record", record}, {"deviceButton", deviceButton}});
    format.activate("H:|-(12)-[topRow]-(12)-|");
    format.activate("H:|-(12)-[status]-(12)-|");
    // The status row starts at 11 + 24 + 15 = 50, which leaves it 25 of the panel's height of 75.
    format.activate("V:|-(11)-[topRow(24)]-(15)-[status]");
    // The negative gap makes the two buttons overlap by 5.
    format.activate("H:|[record]-(-5)-[deviceButton]|", PNLayoutFormatOptions::AlignAllCenterY);
    format.activate("V:|[record]|");
    // The record button itself is held in the middle of the panel. Centering the pair would push
    // it to the left.
    PNLayoutConstraint::activate({record->centerXAnchor() == root->centerXAnchor()});

    setKeyViewLoop({{recordButton(), deviceButton}, controlsOfVolumeControl(*volume)});
    setView(root);
}
