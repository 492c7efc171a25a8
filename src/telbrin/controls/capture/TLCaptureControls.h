#pragma once

#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/controls/widgets/TLVolumeControls.h"

class TLCaptureControlsRecordingViewController;
class TLCaptureControlsViewController;

// The controls from which the capture control sets are put together. Each comes configured and bound through `set`,
// for constraints to place. Main thread.

// Recording

std::shared_ptr<PNButton> makeRecordButton(TLCaptureControlsRecordingViewController& set);
std::shared_ptr<PNView> makeRedDotView(TLCaptureControlsRecordingViewController& set, double side, double diameter);
/// A wheel that shows while a recording is being finished.
std::shared_ptr<PNView> makeFinishingRecordingProgressIndicator(TLCaptureControlsViewController& set);
/// A square with the record button, which becomes the set's, the red dot in its middle, and the wheel in its place.
std::shared_ptr<PNView> makeRecordControl(TLCaptureControlsRecordingViewController& set, double side,
                                          double dotDiameter);

std::shared_ptr<PNView> makeAudioLevelIndicatorView(TLCaptureControlsViewController& set);
/// The recorded time, the level meter and the recorded size.
std::shared_ptr<PNView> makeRecordingStatusView(TLCaptureControlsViewController& set);

// Devices

std::shared_ptr<PNButton> makeCaptureDeviceSelectionButton(TLCaptureControlsViewController& set);
/// A warning sign that shows while a chosen device has an error, and tells it in its tool tip.
std::shared_ptr<PNView> makeCaptureDeviceErrorImageView(TLCaptureControlsViewController& set);
/// The sign, and then the button.
std::shared_ptr<PNStackView> makeCaptureDeviceControlsView(TLCaptureControlsViewController& set);

// The volume at which the microphone is heard. Both hide without an audio preview.

std::shared_ptr<TLVolumeButton> makeCaptureVolumeButton(TLCaptureControlsViewController& set);
std::shared_ptr<TLScrollSliderView> makeCaptureVolumeControl(TLCaptureControlsViewController& set);
