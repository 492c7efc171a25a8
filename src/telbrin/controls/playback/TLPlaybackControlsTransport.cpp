/*
 * Makes the transport buttons and lines them up in one row. Bindings, not code that runs later,
 * decide which are visible: live content shows the skip and go-live buttons, other content shows
 * either the frame-step or the scan buttons, and play is not hidden by any of them. Play and scan
 * send their actions to the set, which has work to do first; the others are aimed straight at the
 * player controller. The scan factories also store their buttons in the set, so they must run
 * before anything reads those fields.
 */
#include "platform/graphics/PNImageNames.h"
#include "platform/runtime/PNFormat.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/controls/playback/TLScanRateTransformers.h"
#include "telbrin/controls/widgets/TLGlyphButton.h"
#include "telbrin/utilities/TLFontAdditions.h"

namespace {

using Set = TLPlayerControlsViewController;

// Does not register the button with the set. Its state follows playback only once a caller passes
// it to setPlayPauseButton, as TLTransportControls does; setPlayingState then switches between the
// two glyphs.
std::shared_ptr<TLButton> makePlayButton(Set& set, const TLGlyph& play, const TLGlyph& pause) {
    auto button = TLMakeGlyphButton<TLButton>("play/pause", play, pause);
    button->setFocusRingType(PNFocusRingType::None);
    button->setInitialFirstResponder(true);
    button->setTarget(&set);
    button->setAction("playPauseButtonPressed:");
    set.bindObject(button, PNEnabledBinding, "playerController.canTogglePlayback");
    return button;
}

// For buttons that make sense only in a live stream. The target is bound rather than set, so the
// action goes to the controller of the current host and follows a change of host.
void bindToLiveAction(Set& set, const std::shared_ptr<PNButton>& button, const char* action) {
    set.bindObject(button, PNHiddenBinding, "playerController.hasLiveStreamingContent", PNBindingOptions::negated());
    set.bindObject(button, PNTargetBinding, "playerController", {.selectorName = action});
}

std::shared_ptr<PNButton> makeSeekFrameButton(Set& set, std::string_view label, std::string_view image,
                                              std::string_view enabledKeyPath, const char* action) {
    auto button = TLMakeGlyphButton(label, {image});
    // Holding the button down repeats the action, stepping frame after frame.
    button->setContinuous(true);
    set.bindObject(button, PNEnabledBinding, enabledKeyPath);
    set.bindObject(button, PNHiddenBinding, "playerController.hasLiveStreamingContent");
    // A second condition beside the one above: either is enough to hide the button. Recorded
    // content with showsFrameSteppingButtons false still hides it.
    set.bindObject(button, "hidden2", "playerView.showsFrameSteppingButtons", PNBindingOptions::negated());
    set.bindObject(button, PNTargetBinding, "playerController", {.selectorName = action});
    return button;
}

// What differs between rewinding and fast forwarding; makeScanControl holds what they share. The
// strings are views, so they must outlive the call, as the literals passed here do.
struct ScanControl {
    std::string_view label;
    std::string_view image;
    const char* action;
    std::string_view enabledKeyPath;
    // Both transformers get the plain playback rate. One answers whether the text is hidden, the
    // other what it says, so each direction needs its own pair.
    std::shared_ptr<PNValueTransformer> hidesRate;
    std::shared_ptr<PNValueTransformer> writesRate;
    PNTextAlignment rateAlignment;
    // A horizontal visual format. It may name only "button" and "rate", the two names that
    // makeScanControl registers.
    std::string_view row;
};

// Returns the container for the row but writes the button itself through the reference, which is a
// field of the set's scan buttons. viewDidLoad looks at those fields to decide whether to observe
// the rate, so this has to happen while the view is being loaded.
std::shared_ptr<PNView> makeScanControl(Set& set, std::shared_ptr<PNButton>& button, const ScanControl& control) {
    button = TLMakeGlyphButton(control.label, {control.image, {0, 2, 0, 2}});
    // The integer value of such a button is the level of the press;
    // TLPlayerControlsViewController::scan reads it to choose a rate.
    button->setButtonType(PNButtonType::MultiLevelAccelerator);
    button->setTarget(&set);
    button->setAction(control.action);
    set.bindObject(button, PNEnabledBinding, control.enabledKeyPath);

    const auto rate = TLMakeView<PNTextField>();
    rate->setFont(TLTimeFontOfSize(12));
    rate->setTextColor(PNColor::secondaryLabelColor());
    rate->setAlignment(control.rateAlignment);
    set.bindObject(rate, PNHiddenBinding, "playerController.rate", {.transformer = control.hidesRate});
    set.bindObject(rate, PNValueBinding, "playerController.rate", {.transformer = control.writesRate});

    auto container = TLMakeView();
    container->setSubviews({button, rate});
    const PNVisualFormat format({{"button", button}, {"rate", rate}});
    format.activate(control.row, PNLayoutFormatOptions::DirectionLeftToRight);
    // Only the button is pinned at top and bottom, so it alone sets the height; the text is
    // centred on it.
    format.activate("V:|[button]|");
    PNLayoutConstraint::activate({rate->centerYAnchor() == button->centerYAnchor()});
    // Hides the container, not just the button, so that the rate text goes with it. The second
    // binding is the opposite of the one in makeSeekFrameButton, so scan and frame-step buttons
    // never show together.
    set.bindObject(container, PNHiddenBinding, "playerController.hasLiveStreamingContent");
    set.bindObject(container, "hidden2", "playerView.showsFrameSteppingButtons");
    return container;
}

} // namespace

std::shared_ptr<TLButton> makePlayPauseButton(Set& set) {
    return makePlayButton(set, {PNPlay, {0, 4, 0, 0}}, {PNPauseZVPrivate, {0, 2, 0, 2}});
}

std::shared_ptr<TLButton> makeFloatingControlsPlayPauseButton(Set& set) {
    return makePlayButton(set, {"FloatingControlsPlayTemplate", {0, 4, 0, 2}},
                          {"FloatingControlsPauseTemplate", {0, 4, 0, 4}});
}

std::shared_ptr<PNButton> makeSkipBackwardThirtySecondsButton(Set& set) {
    auto button = TLMakeGlyphButton({}, {"SkipBackwardThirtySecondsTemplate"});
    // The number is put into the translated pattern, so the button is made without a label: in
    // English, "skip back %d seconds" becomes "skip back 30 seconds".
    button->setAccessibilityLabel(PNFormat(TLLocalizedString("skip back %d seconds"), 30));
    set.bindObject(button, PNEnabledBinding,
                   "intervalTimeResolver.thirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges");
    bindToLiveAction(set, button, "skipBackwardThirtySeconds:");
    return button;
}

std::shared_ptr<PNButton> makeGotoEndOfSeekableRangesButton(Set& set) {
    auto button = TLMakeGlyphButton("skip forward to live broadcast", {PNImageNameSkipAheadTemplate});
    // Negated: at the end of the seekable ranges there is nothing to skip to, so the button is
    // disabled.
    set.bindObject(button, PNEnabledBinding, "intervalTimeResolver.currentTimeAtEndOfSeekableTimeRanges",
                   PNBindingOptions::negated());
    bindToLiveAction(set, button, "gotoEndOfSeekableRanges:");
    return button;
}

std::shared_ptr<PNButton> makeFloatingControlsSeekFrameBackwardButton(Set& set) {
    return makeSeekFrameButton(set, "step frame backward", "FloatingControlsSeekFrameBackwardTemplate",
                               "playerController.canSeekFrameBackward", "seekFrameBackward:");
}

std::shared_ptr<PNButton> makeFloatingControlsSeekFrameForwardButton(Set& set) {
    return makeSeekFrameButton(set, "step frame forward", "FloatingControlsSeekFrameForwardTemplate",
                               "playerController.canSeekFrameForward", "seekFrameForward:");
}

// The rate stands left of the button, aligned right so that the digits lie next to it. It is at
// least 25 points wide with a gap of 2: a button 20 points wide makes the container at least 47.
std::shared_ptr<PNView> makeFloatingControlsScanBackwardButton(Set& set) {
    return makeScanControl(set, set.scanButtons().backward,
                           {.label = "rewind",
                            .image = "FloatingControlsRewindTemplate",
                            .action = "scanBackward:",
                            .enabledKeyPath = "playerController.canScanBackward",
                            .hidesRate = PNValueTransformer::shared<TLScanBackwardTextFieldHiddenValueTransformer>(),
                            .writesRate = PNValueTransformer::shared<TLScanBackwardTextFieldValueValueTransformer>(),
                            .rateAlignment = PNTextAlignment::Right,
                            .row = "H:|[rate(>=25)]-(2)-[button]|"});
}

// The mirror image of the backward control: the button comes first and the rate is aligned left,
// again next to it.
std::shared_ptr<PNView> makeFloatingControlsScanForwardButton(Set& set) {
    return makeScanControl(set, set.scanButtons().forward,
                           {.label = "fast forward",
                            .image = "FloatingControlsFastForwardTemplate",
                            .action = "scanForward:",
                            .enabledKeyPath = "playerController.canScanForward",
                            .hidesRate = PNValueTransformer::shared<TLScanForwardTextFieldHiddenValueTransformer>(),
                            .writesRate = PNValueTransformer::shared<TLScanForwardTextFieldValueValueTransformer>(),
                            .rateAlignment = PNTextAlignment::Left,
                            .row = "H:|[button]-(2)-[rate(>=25)]|"});
}

// Makes all seven controls whatever the content is, since the bindings can swap them at any time.
// With a host attached three are visible: skip back, play and go live for a live stream; otherwise
// play between the two frame-step or the two scan controls.
TLTransportControls::TLTransportControls(Set& set, double spacing) : row(TLMakeView<PNStackView>()) {
    const auto skipBack = makeSkipBackwardThirtySecondsButton(set);
    const auto stepBack = makeFloatingControlsSeekFrameBackwardButton(set);
    const auto scanBack = makeFloatingControlsScanBackwardButton(set);
    const auto play = makeFloatingControlsPlayPauseButton(set);
    const auto scanOn = makeFloatingControlsScanForwardButton(set);
    const auto stepOn = makeFloatingControlsSeekFrameForwardButton(set);
    const auto goLive = makeGotoEndOfSeekableRangesButton(set);
    // Also makes play the initial first responder of the set.
    set.setPlayPauseButton(play);

    row->setSpacing(spacing);
    row->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    for (const auto& view : PNView::Views{skipBack, stepBack, scanBack, play, scanOn, stepOn, goLive})
        row->addView(view, PNStackViewGravity::Center);
    // The scan entries come from the set because scanBack and scanOn are containers, not buttons.
    // The fields are filled by the factory calls above. Play counts as the first of the trailing
    // buttons.
    leadingButtons = {skipBack, stepBack, set.scanButtons().backward};
    trailingButtons = {play, set.scanButtons().forward, stepOn, goLive};
}
