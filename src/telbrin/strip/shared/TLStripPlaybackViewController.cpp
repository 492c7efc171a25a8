/*
 * Shows the model's state through bindings and switches between two rows of controls. loadView
 * sets an empty view and observes the live flag, and updateLayout then puts in the timeline or the
 * live row, building each once. The time resolver stands between the model and the labels and skip
 * buttons, and is tied to the model only from viewWillAppear to viewDidDisappear. The scrubber
 * exists only once the timeline has been built.
 */
#include "telbrin/strip/shared/TLStripPlaybackViewController.h"

#include "platform/graphics/PNImage.h"
#include "platform/graphics/PNImageNames.h"
#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "platform/toolkit/strip/QZLDockrow.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/strip/shared/TLStripScrubberController.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLFontAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

constexpr double timeFontSize = 15;
constexpr double spacingAfterElapsedTime = 14;
constexpr double minimumElapsedTimeWidth = 49;
constexpr double minimumRemainingTimeWidth = 56;

} // namespace

void TLStripPlaybackViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.add("playerView", &Self::playerView, &Self::setPlayerView);
    // Reading the key makes the resolver if need be, so key paths that begin with it can be bound
    // before the view appears.
    keys.add("intervalTimeResolver", [](Self& item) { return item.intervalTimeResolver(); });
    keys.add("showsPlayButton", &Self::showsPlayButton);
}

void TLStripPlaybackViewController::setPlayerController(std::shared_ptr<TLStripPlaybackControlling> model) {
    assign("playerController", _playerController, std::move(model));
}

void TLStripPlaybackViewController::setPlayerView(const std::shared_ptr<TLStripHostView>& view) {
    // The host view lives in _presence, not in a field that assign could write, so a local that
    // lasts to the end of the setter marks the change.
    auto change = changing("playerView");
    _presence.setHostView(view);
}

const std::shared_ptr<TLPlayerControllerTimeResolver>& TLStripPlaybackViewController::intervalTimeResolver() {
    if (!_intervalTimeResolver)
        _intervalTimeResolver = PNMake<TLPlayerControllerTimeResolver>();
    return _intervalTimeResolver;
}

void TLStripPlaybackViewController::reloadThumbailsOrAudioAmplitudeSamples() {
    // There is no scrubber until timeLineView has run, which a stream that is live from the start
    // does not cause. The call then does nothing.
    if (_scrubberController)
        _scrubberController->reloadThumbailsOrAudioAmplitudeSamples();
}

// Coming and going

void TLStripPlaybackViewController::loadView() {
    // Has to come first: the observation below runs updateLayout at once, and that fills this
    // view.
    setView(PNMake<PNView>());
    // The field starts as false, so without this call the play button would stay hidden until a
    // customization ends.
    updateShowsPlayButton();
    _observations += PNNotificationCenter::defaultCenter().observeOnMainThread(
        PNKeyrailDidExitCustomization, nullptr, ifAlive([this](const PNNotification&) { updateShowsPlayButton(); }));
    // The path goes through playerController, so a new model, or none, also leads to updateLayout.
    _observations +=
        observe("playerController.hasLiveStreamingContent", PNObserve::Initial, [this] { updateLayout(); });
}

void TLStripPlaybackViewController::viewWillAppear() {
    Base::viewWillAppear();
    bindObject(intervalTimeResolver(), "playerController", "playerController");
    _presence.setShowing(true);
    // The local copy keeps the model alive through the call, even if the call leads to another
    // model being set.
    if (const auto model = _playerController)
        model->controlsViewWillAppear();
}

void TLStripPlaybackViewController::viewDidDisappear() {
    Base::viewDidDisappear();
    // Or its timer would go on for labels that nobody sees.
    unbindObject(*intervalTimeResolver());
    // Comes after the unbinding, so that no binding is left to put the model back.
    intervalTimeResolver()->setPlayerController(nullptr);
    _presence.setShowing(false);
    if (const auto model = _playerController)
        model->controlsViewDidDisappear();
}

// The two layouts

void TLStripPlaybackViewController::updateLayout() {
    std::shared_ptr<PNView> layout;
    if (_playerController)
        layout = _playerController->hasLiveStreamingContent() ? liveStreamingView() : timeLineView();
    // A row has a superview only while it is in this view, so the wanted one is already in place.
    // Going from one recorded movie to another ends here, and the row's bindings pick up the new
    // model. A null layout goes on, to empty the view.
    if (layout && layout->superview())
        return;
    // The row taken out is not lost: its field still holds it, ready to be put back with its
    // bindings.
    view()->setSubviews({});
    if (layout)
        TLAddFillingSubview(*view(), layout);
}

void TLStripPlaybackViewController::updateShowsPlayButton() {
    assign("showsPlayButton", _showsPlayButton,
           !QZLElementGetDockrowPresenceForIdentifier(QZLDockrowPlayPauseButtonIdentifier));
}

const std::shared_ptr<PNStackView>& TLStripPlaybackViewController::timeLineView() {
    if (_timeLineView)
        return _timeLineView;

    const auto elapsed =
        makeTimeLabel("elapsed time", TLTimeFormatterStyle::Elapsed, "intervalTimeResolver.targetTimeWithinEndTimes");
    const auto remaining = makeTimeLabel("remaining time", TLTimeFormatterStyle::Remaining,
                                         "intervalTimeResolver.remainingTargetTimeWithinEndTimes");
    // makeTimeLabel aligns to the left. Turning this one round puts both times against the
    // scrubber between them.
    elapsed->setAlignment(PNTextAlignment::Right);
    // Both formatters get the whole duration as their template, not the time their label shows,
    // and 0 while there is no duration.
    for (const auto& label : {elapsed, remaining})
        bindObject(label->formatter(), "formatTemplate", "playerController.contentDurationWithinEndTimes",
                   {.nullPlaceholder = 0.0});

    // Kept in a field because the row holds only the scrubber's view, while reloading needs the
    // controller.
    _scrubberController = makeScrubberController();
    const auto scrubber = _scrubberController->view();
    bindObject(_scrubberController, "playerController", "playerController");
    // The path goes through the playerView key, so a host view set after the timeline was made
    // still reaches the scrubber.
    bindObject(_scrubberController, "scrubPlayerLayer", "playerView.keyrailThumbnailPlayerLayer");

    _timeLineView = makeRow({elapsed, scrubber, remaining});
    _timeLineView->setCustomSpacing(spacingAfterElapsedTime, *elapsed);
    // The widths are lower bounds: a label may grow past 49 or 56, but gets no narrower, however
    // short its text.
    PNLayoutConstraint::activate({scrubber->heightAnchor() == PNKeyrailWindow::height,
                                  elapsed->widthAnchor() >= minimumElapsedTimeWidth,
                                  remaining->widthAnchor() >= minimumRemainingTimeWidth});
    // Runs once, as later calls return early, and after the row is complete, so a subclass can add
    // to its end.
    finishTimeline(*_timeLineView, remaining);
    return _timeLineView;
}

const std::shared_ptr<PNStackView>& TLStripPlaybackViewController::liveStreamingView() {
    if (_liveStreamingView)
        return _liveStreamingView;

    // The number is filled in after the lookup, so each translation can put the 30 where its
    // grammar needs it.
    const auto back =
        makeSkipButton(PNImageNameKeyrailSkipBack30SecondsTemplate,
                       PNFormat(TLLocalizedString("skip back %d seconds"), 30), "skipBackwardThirtySeconds:");
    bindObject(back, PNEnabledBinding, "intervalTimeResolver.thirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges");
    const auto ahead = makeSkipButton(PNImageNameKeyrailSkipAheadTemplate,
                                      TLLocalizedString("skip forward to live broadcast"), "gotoEndOfSeekableRanges:");
    // Off at the end of the seekable ranges, where there is nothing ahead to skip to.
    bindObject(ahead, PNEnabledBinding, "intervalTimeResolver.currentTimeAtEndOfSeekableTimeRanges",
               PNBindingOptions::negated());
    _liveStreamingView = makeRow({back, ahead});
    return _liveStreamingView;
}

// Their controls

/// The views, after a play button. Time runs from left to right in every language.
std::shared_ptr<PNStackView> TLStripPlaybackViewController::makeRow(const PNView::Views& views) {
    auto row = PNStackView::stackViewWithViews(views);
    row->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    // Asked once for each row, when it is made. Later showing and hiding goes through the button's
    // showsPlayButton binding. Index 0 puts the button before the views already there.
    if (wantsPlayButton())
        row->insertView(makePlayButton(), 0, PNStackViewGravity::Leading);
    return row;
}

std::shared_ptr<PNButton> TLStripPlaybackViewController::makePlayButton() {
    auto button = PNButton::buttonWithImage(PNImage::imageNamed(PNImageNameKeyrailPlayTemplate));
    button->setAlternateImage(PNImage::imageNamed(PNImageNameKeyrailPauseTemplate));
    button->setAccessibilityLabel(TLLocalizedString("play/pause"));
    button->setButtonType(PNButtonType::Toggle);
    bindObject(button, PNEnabledBinding, "playerController.canTogglePlayback");
    // The button has no target or action: a click reaches the model through this binding, which
    // also shows the model's state in the button.
    bindObject(button, PNValueBinding, "playerController.playing");
    bindObject(button, PNHiddenBinding, "showsPlayButton", PNBindingOptions::negated());
    return button;
}

std::shared_ptr<PNButton> TLStripPlaybackViewController::makeSkipButton(std::string_view imageName, std::string label,
                                                                        std::string action) {
    auto button = PNButton::buttonWithImage(PNImage::imageNamed(imageName));
    button->setAccessibilityLabel(std::move(label));
    bindObject(button, PNHiddenBinding, "playerController.hasLiveStreamingContent", PNBindingOptions::negated());
    // The target is bound, not set, so a button in a kept row sends its action to whichever model
    // is current.
    bindObject(button, PNTargetBinding, "playerController", {.selectorName = std::move(action)});
    return button;
}

std::shared_ptr<PNTextField> TLStripPlaybackViewController::makeTimeLabel(std::string_view name,
                                                                          TLTimeFormatterStyle style,
                                                                          std::string_view keyPath) {
    const auto formatter = PNMake<TLTimeFormatter>();
    formatter->setStyle(style);
    formatter->setFullWidth(true);

    auto label = PNTextField::labelWithString("");
    label->setAccessibilityLabel(TLLocalizedString(name));
    label->setFont(TLCompactMonospacedTimeFontOfSize(timeFontSize));
    label->setAlignment(PNTextAlignment::Left);
    label->setFormatter(formatter);
    // Bound after the formatter is in place, so the first value is already shown as a time.
    bindObject(label, PNValueBinding, keyPath);
    return label;
}
