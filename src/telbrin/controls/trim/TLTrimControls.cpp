/*
 * Builds the views of the trim controls and joins them to a control set by key paths. The make
 * functions return finished parts whose state follows the set, its player controller and its host;
 * loadView arranges them into the bar of a play button, a trim view and the Trim and Cancel
 * buttons. User input returns to the set through button actions, bound keys and the trim view's
 * delegate, so the parts hold no trimming logic.
 */
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

using Set = TLTrimControlsViewController;

// The action is the name under which the set declares its method, so it must match declareKeys to
// the colon.
std::shared_ptr<PNButton> makePushButton(Set& set, std::string_view title, std::string action, char32_t keyEquivalent) {
    auto button = TLMakeView<PNButton>();
    button->setTitle(TLLocalizedString(title));
    button->setTarget(&set);
    button->setAction(std::move(action));
    button->setKeyEquivalent(keyEquivalent);
    // The button stays close to its title's width, and the required resistance keeps the title
    // from being cut short when space runs out.
    button->setContentHuggingPriority(750, PNLayoutOrientation::Horizontal);
    button->setContentCompressionResistancePriority(PNLayoutPriorityRequired, PNLayoutOrientation::Horizontal);
    return button;
}

std::shared_ptr<PNButton> makeBarPlayPauseButton(Set& set) {
    auto button = TLMakeView<PNButton>();
    button->setButtonType(PNButtonType::Toggle);
    button->setBordered(false);
    // Both images get 4 points of horizontal inset in total, split differently, so the inset adds
    // the same width in either state.
    button->setImage(TLImageWithInsets(TLImageNamed("PNPlay"), {.left = 4}));
    button->setAlternateImage(TLImageWithInsets(TLImageNamed("PNPauseZVPrivate"), {.left = 2, .right = 2}));
    button->setAccessibilityLabel(TLLocalizedString("play/pause"));
    button->setFocusRingType(PNFocusRingType::None);
    // Enabled state and toggle state both come from the player controller, so the button also
    // follows playback that was started or paused elsewhere.
    set.bindObject(button, PNEnabledBinding, "playerController.canTogglePlayback");
    set.bindObject(button, PNValueBinding, "playerController.playing");
    return button;
}

} // namespace

// The style is asked of the set, so a subclass chooses it by overriding preferredTrimViewStyle.
std::shared_ptr<TLTrimView> makeTrimView(Set& set) {
    auto view = TLMakeView<TLTrimView>();
    view->setStyle(set.preferredTrimViewStyle());
    set.bindObject(view, "maxValue", "playerController.contentDuration");
    set.bindObject(view, "currentValue", "timeResolver.targetTime");
    // The set declares both selection keys with setters. A write through them during tracking also
    // makes the set hold its selection, which a direct change of its fields would skip.
    set.bindObject(view, "selectionStart", "selectionStart");
    set.bindObject(view, "selectionEnd", "selectionEnd");
    set.bindObject(view, "maximumSelectionDuration", "maximumSelectionDuration");
    set.bindObject(view, "nominalFrameRate", "playerController.nominalFrameRate");

    const auto track = PNMake<TLTrackViewController>();
    // Bound rather than passed once, so the track follows the set when it gets another player
    // controller.
    set.bindObject(track, "playerController", "playerController");
    set.bindObject(track, "showsAlternateMediaTrackPreview", "playerView.showsAlternateMediaTrackPreview");
    set.bindObject(track, "trimThumbnailPlayerLayer", "playerView.trimThumbnailPlayerLayer");
    view->setTrackViewControllers({track});
    // Weak, because the set keeps the trim view; a strong reference back would keep both alive.
    view->setDelegate(PNWeak(&set));
    return view;
}

// Return triggers it, but just while enableTrimButton holds.
std::shared_ptr<PNButton> makeTrimButton(Set& set) {
    auto button = makePushButton(set, "Trim", "trim:", PNCarriageReturnCharacter);
    set.bindObject(button, PNEnabledBinding, "enableTrimButton");
    return button;
}

// It has no enabled binding, so Escape can cancel also when nothing has been changed.
std::shared_ptr<PNButton> makeCancelButton(Set& set) {
    return makePushButton(set, "Cancel", "cancel:", PNEscapeCharacter);
}

// Works on the members directly: the getters call view(), which depends on this method to finish.
void TLTrimControlsViewController::loadView() {
    const auto playPause = makeBarPlayPauseButton(*this);
    const auto trimButton = makeTrimButton(*this);
    const auto cancelButton = makeCancelButton(*this);
    _buttonsContainerView = TLMakeView();
    _buttonsContainerView->setSubviews({playPause, trimButton, cancelButton});
    _trimView = makeTrimView(*this);

    // The trim view is outside the container, so that the buttons can hide without it.
    const auto root = TLMakeView();
    TLAddFillingSubview(*root, _buttonsContainerView);
    root->addSubview(_trimView);
    const PNVisualFormat format({{"playPauseButton", playPause},
                                 {"trimView", _trimView},
                                 {"trimButton", trimButton},
                                 {"cancelButton", cancelButton}});
    // The least width is 8 + 48 + 7 + 75 + 7 + 48 + 8 = 201 points. The three buttons share one
    // width, so a long title widens them all, and the trim view gets what is left.
    format.activate("H:|-(8)-[playPauseButton(>=48)]-(7)-[trimView(>=75)]-(7)-[trimButton(==playPauseButton)]-(8)-|",
                    PNLayoutFormatOptions::DirectionLeftToRight);
    format.activate("H:[cancelButton(==trimButton)]-(8)-|", PNLayoutFormatOptions::DirectionLeftToRight);
    format.activate("V:|-(8)-[playPauseButton(48)]");
    format.activate("V:|-(7)-[trimView(50)]");
    // Trim and Cancel are stacked at the trailing edge, with Trim on top.
    format.activate("V:|-(8)-[trimButton]-(6)-[cancelButton]");

    setInitialFirstResponder(playPause);
    // The keyboard order follows the bar from the play button to Cancel.
    setKeyViewLoop({{playPause, _trimView, trimButton, cancelButton}});
    setView(root);
}
