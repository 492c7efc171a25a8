/*
 * Builds the parts that capture control sets are assembled from and binds them to key paths of the
 * set passed in, so that values, visibility and enabled state follow the capture controller with
 * no further calls. Small factories feed larger ones: the record control stacks button, dot and
 * wheel, and the status row takes in the level meter. The recording state decides what shows in
 * the record square, while the audio preview setting decides whether the meter and the volume
 * controls show. The one thing stored in the set is the record button, which the set needs for its
 * target, action and label.
 */
#include "telbrin/controls/capture/TLCaptureControls.h"

#include "platform/toolkit/controls/PNImageView.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "telbrin/capture/TLRecordingLabels.h"
#include "telbrin/controls/capture/TLAudioLevelIndicatorView.h"
#include "telbrin/controls/capture/TLCaptureControlsRecordingViewController.h"
#include "telbrin/controls/widgets/TLGlyphButton.h"
#include "telbrin/utilities/TLFontAdditions.h"

namespace {

using Set = TLCaptureControlsViewController;
using RecordingSet = TLCaptureControlsRecordingViewController;

constexpr std::string_view isFinishingKeyPath = "captureController.finishingRecording";
constexpr std::string_view deviceErrorKeyPath = "captureController.deviceErrorDescription";
constexpr PNColor redDotColor{1, 59.0 / 255, 48.0 / 255};

// Two bindings share the job: one follows the running session, the other, negated, turns the
// control off while a recording is being finished.
void enableWhileCapturing(Set& set, const std::shared_ptr<PNView>& control) {
    set.bindObject(control, PNEnabledBinding, "captureController.captureSessionRunning");
    set.bindObject(control, "enabled2", isFinishingKeyPath, PNBindingOptions::negated());
}

void showWithAudioPreview(Set& set, const std::shared_ptr<PNView>& view) {
    set.bindObject(view, PNHiddenBinding, "captureController.audioPreviewEnabled", PNBindingOptions::negated());
}

} // namespace

// Recording

std::shared_ptr<PNButton> makeRecordButton(RecordingSet& set) {
    // The button starts out with neither title nor image, because the image arrives through the
    // binding to "recordButtonImage" and changes with the next operation.
    auto button = TLMakeGlyphButton({}, {});
    button->setFocusRingType(PNFocusRingType::None);
    set.bindObject(button, PNEnabledBinding, "recordButtonEnabled");
    // The wheel binds to the same key path, but negated, so button and wheel take turns in the
    // same square.
    set.bindObject(button, PNHiddenBinding, isFinishingKeyPath);
    set.bindObject(button, PNImageBinding, "recordButtonImage");
    return button;
}

std::shared_ptr<PNView> makeRedDotView(RecordingSet& set, double side, double diameter) {
    auto dot = TLMakeView<PNImageView>();
    // The dot is decoration on top of the button, which carries the accessibility label itself.
    dot->setAccessibilityRole(PNAccessibilityRole::None);
    // An image of the dot alone would move to whole pixels, and out of the middle.
    const double margin = (side - diameter) / 2;
    // The image is as large as the whole square and the margin is part of the drawing. With a side
    // of 21 and a diameter of 8 the margin is 6.5, a half point that a path can keep; with 24 and
    // 10 it is 7.
    dot->setImage(PNImage::imageWithSize({side, side}, false, [=](DWContext& context, const DWRect&) {
        context.fillPath(DWPath::oval({margin, margin, diameter, diameter}), redDotColor);
    }));
    set.bindObject(dot, PNEnabledBinding, "recordButtonEnabled");
    set.bindObject(dot, PNHiddenBinding, "redDotHidden");
    return dot;
}

std::shared_ptr<PNView> makeFinishingRecordingProgressIndicator(Set& set) {
    auto wheel = TLMakeView<PNProgressIndicator>();
    wheel->setControlSize(PNControlSize::Small);
    wheel->setStyle(PNProgressIndicatorStyle::Spinning);
    // The animation is started once, here, and the binding below only shows and hides the wheel.
    wheel->startAnimation();
    set.bindObject(wheel, PNHiddenBinding, isFinishingKeyPath, PNBindingOptions::negated());
    return wheel;
}

std::shared_ptr<PNView> makeRecordControl(RecordingSet& set, double side, double dotDiameter) {
    // This must come before the list below, which reads the button back through recordButton().
    set.setRecordButton(makeRecordButton(set));
    auto square = TLMakeView();
    // The dot has to follow the button in this list, so that it is drawn over the button's image.
    for (const auto& view : PNView::Views{set.recordButton(), makeRedDotView(set, side, dotDiameter),
                                          makeFinishingRecordingProgressIndicator(set)})
        TLAddFillingSubview(*square, view);
    // These two constraints give the square its size, and the three views fill it whatever their
    // own sizes are.
    PNLayoutConstraint::activate({square->widthAnchor() == side, square->heightAnchor() == side});
    return square;
}

std::shared_ptr<PNView> makeAudioLevelIndicatorView(Set& set) {
    auto meter = TLMakeView<TLAudioLevelIndicatorView>();
    set.bindObject(meter, "doubleValue", "captureController.audioLevel");
    showWithAudioPreview(set, meter);
    return meter;
}

std::shared_ptr<PNView> makeRecordingStatusView(Set& set) {
    const auto time = TLMakeRecordedTimeLabel(TLMonospacedTimeFontOfSize(12));
    const auto size = TLMakeRecordedFileSizeLabel(TLMonospacedTimeFontOfSize(12));
    const auto meter = makeAudioLevelIndicatorView(set);
    // The size label is at the trailing end, so its text stays against the outer edge as the
    // number grows.
    size->setAlignment(PNTextAlignment::Right);
    set.bindObject(time, PNValueBinding, "captureController.recordedTime");
    set.bindObject(size, PNValueBinding, "captureController.recordedFileSize");

    auto row = TLMakeView<PNStackView>();
    row->setSpacing(6);
    // The time stays on the left and the size on the right in right-to-left languages too.
    row->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    row->addView(time, PNStackViewGravity::Leading);
    row->addView(meter, PNStackViewGravity::Center);
    row->addView(size, PNStackViewGravity::Trailing);
    for (const auto& label : {time, size}) {
        label->setTextColor(PNColor::secondaryLabelColor());
        // The meter's bars stand on the same line as the digits on both sides of it.
        PNLayoutConstraint::activate({label->firstBaselineAnchor() == meter->bottomAnchor()});
    }
    PNLayoutConstraint::activate({row->widthAnchor() >= 45});
    return row;
}

// Devices

std::shared_ptr<PNButton> makeCaptureDeviceSelectionButton(Set& set) {
    auto button = TLMakeMenuButton(set, "show capture device selection menu",
                                   {"CaptureDevicePopUpTemplate", {.top = 9, .left = 8, .bottom = 9, .right = 8}},
                                   "captureDeviceSelectionButtonPressed:");
    // The menu cannot be opened without a running session, nor while a recording is being
    // finished.
    enableWhileCapturing(set, button);
    return button;
}

std::shared_ptr<PNView> makeCaptureDeviceErrorImageView(Set& set) {
    auto sign = TLMakeView<PNImageView>();
    sign->setAccessibilityLabel(TLLocalizedString("device error"));
    sign->setImage(TLImageNamed("PNCaution"));
    sign->setImageAlignment(PNImageAlignment::Right);
    PNLayoutConstraint::activate({sign->widthAnchor() == 20, sign->heightAnchor() == 16});
    // One key path drives both bindings: a null description hides the sign, and any other one
    // shows it and becomes its tool tip.
    set.bindObject(sign, PNHiddenBinding, deviceErrorKeyPath, PNBindingOptions::isNil());
    set.bindObject(sign, PNToolTipBinding, deviceErrorKeyPath);
    return sign;
}

std::shared_ptr<PNStackView> makeCaptureDeviceControlsView(Set& set) {
    auto row =
        PNStackView::stackViewWithViews({makeCaptureDeviceErrorImageView(set), makeCaptureDeviceSelectionButton(set)});
    row->setSpacing(0);
    row->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    return row;
}

// Volume

std::shared_ptr<TLVolumeButton> makeCaptureVolumeButton(Set& set) {
    auto button = TLMakeVolumeButton(set, "captureController.audioPreviewVolume");
    enableWhileCapturing(set, button);
    showWithAudioPreview(set, button);
    return button;
}

std::shared_ptr<TLScrollSliderView> makeCaptureVolumeControl(Set& set) {
    auto volume = TLMakeVolumeControl(set, {"captureController", "audioPreviewVolume",
                                            "changeAudioPreviewVolumeToMinimum", "changeAudioPreviewVolumeToMaximum"});
    // The volume control is made of several controls, and each needs its own enabled bindings.
    // Hiding is bound once, on the view that holds them.
    for (const auto& control : controlsOfVolumeControl(*volume))
        enableWhileCapturing(set, control);
    showWithAudioPreview(set, volume);
    return volume;
}
