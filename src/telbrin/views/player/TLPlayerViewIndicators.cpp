/*
 * Tells the viewer about the state of the content with views laid over the player: failed content,
 * sound without picture, playback on another device, loading, and a passing chapter label.
 * setUpIndicators creates the views hidden, and observeContentForIndicators must come after it
 * because its callbacks use them at once. From then on, changes in the player controller decide
 * which of them are visible.
 */
#include "platform/runtime/PNException.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerNotifications.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"
#include "telbrin/views/player/TLContentIndicatorViews.h"
#include "telbrin/views/player/TLExternalPlaybackIndicatorView.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/player/TLStatusOverlayView.h"
#include "telbrin/views/shared/TLLoadingIndicatorView.h"

void TLPlayerView::setUpIndicators() {
    _indicators.unsupportedContent = PNMake<TLUnsupportedContentIndicatorView>();
    _indicators.audioOnly = PNMake<TLAudioOnlyIndicatorView>();
    _indicators.externalPlayback = PNMake<TLExternalPlaybackIndicatorView>();
    _indicators.loading = PNMake<TLLoadingIndicatorView>();
    for (const auto& indicator : Views{_indicators.unsupportedContent, _indicators.audioOnly,
                                       _indicators.externalPlayback, _indicators.loading}) {
        indicator->setHidden(true);
        TLAddFillingSubview(*this, indicator);
    }

    _indicators.statusOverlay = TLMakeView<TLStatusOverlayView>();
    _indicators.statusOverlay->setHidden(true);
    // Constraints tie the overlay to this view, so it has to be a subview before
    // layOutStatusOverlay activates them.
    addSubview(_indicators.statusOverlay);
    layOutStatusOverlay();
}

void TLPlayerView::observeContentForIndicators() {
    // Initial runs the update right away, which covers content that is already loading when the
    // observation starts.
    _observations += observe("playerController.status", PNObserve::Initial, [this] { updateLoadingIndicator(); });
    // These six observations leave out Initial; the single call after the loop sets the starting
    // state once instead of six times.
    for (const char* keyPath :
         {"playerController.status", "playerController.hasEnabledVideo", "playerController.hasEnabledAudio",
          "playerController.externalPlaybackType", "playerController.externalPlaybackActive",
          "playerController.externalPlaybackBeamcastDeviceLocalizedName"})
        _observations += observe(keyPath, [this] { updateContentIndicators(); });
    updateContentIndicators();

    observeControllerNotification(TLPlayerControllerDidSeekChapterNotification, [this](const PNDictionary& userInfo) {
        TLAuditedLogProem(TLProem::withoutAddress(this));
        const PNValue value = PNValueForKey(userInfo, TLPlayerControllerDidSeekChapterChapterKey);
        // A missing chapter or a value that is not an object gives null, and nothing is flashed.
        if (const auto* chapter = value.isObject() ? value.as<TLChapter*>() : nullptr)
            flashChapterNumber(chapter->number(), chapter->title().value_or(""));
    });
}

bool TLPlayerView::isUnsupportedContent() const {
    return playerController()->status() == TLPlayerControllerStatus::Failed;
}

bool TLPlayerView::isAudioOnlyContent() const {
    // Content with neither sound nor picture enabled does not count as audio only.
    return playerController()->hasEnabledAudio() && !playerController()->hasEnabledVideo();
}

void TLPlayerView::updateContentIndicators() {
    const bool isExternal =
        playerController()->externalPlaybackType() == TLPlayerControllerExternalPlaybackType::Beamcast;
    // The text is set before the indicator is unhidden below. The device name is one of the
    // observed keys, so a new name rewrites the subtitle.
    if (isExternal) {
        _indicators.externalPlayback->setTitleString(
            TLLocalizedString("EXTERNAL_PLAYBACK_INDICATOR_VIEW_BEAMCAST_TITLE"),
            PNFormat(TLLocalizedString("EXTERNAL_PLAYBACK_INDICATOR_VIEW_BEAMCAST_SUBTITLE"),
                     playerController()->externalPlaybackBeamcastDeviceLocalizedName()));
    }
    _indicators.unsupportedContent->setHidden(!isUnsupportedContent());
    _indicators.audioOnly->setHidden(!isAudioOnlyContent());
    _indicators.externalPlayback->setHidden(!isExternal);
    // Comes last, so the controls are decided on after the indicators have their new state.
    _visibility.decision->showOrHideControls();
}

// Content that loads quickly never shows the wheel.
void TLPlayerView::updateLoadingIndicator() {
    // If the status leaves Loading before the 0.25 delay is up, the other branch cancels the timer
    // and the wheel stays hidden. ifAlive keeps a late timer from touching a view that is gone.
    if (playerController()->status() == TLPlayerControllerStatus::Loading && !wantsPlayerLayerLayout()) {
        _indicators.loadingDelay = PNTimer::after(0.25, ifAlive([this] { _indicators.loading->setHidden(false); }));
    } else {
        _indicators.loadingDelay.invalidate();
        _indicators.loading->setHidden(true);
    }
}

void TLPlayerView::layOutStatusOverlay() {
    // Left and top distances are exact while right and bottom are minimums, so the overlay sits in
    // the upper left corner and may be smaller than the space it has. A top margin of 10 puts it
    // 30 below the upper edge.
    const TLMargin margin = floatingPlaybackControlsMargin();
    const PNVisualFormat format({{"statusOverlayView", _indicators.statusOverlay}}, {{"top", margin.top + 20},
                                                                                     {"right", margin.right + 20},
                                                                                     {"bottom", margin.bottom + 20},
                                                                                     {"left", margin.left + 20}});
    PNLayoutConstraints& constraints = _indicators.statusOverlayConstraints;
    // The former constraints must go first: their exact left and top distances would conflict with
    // new ones after a change of margin. On the first call the list is empty.
    PNLayoutConstraint::deactivate(constraints);
    constraints = format.activate("H:|-(left)-[statusOverlayView]-(>=right)-|");
    constraints += format.activate("V:|-(top)-[statusOverlayView]-(>=bottom)-|");
}

void TLPlayerView::flashChapterNumber(std::size_t number, std::string_view chapterTitle) {
    if (!PNAssertMainThread())
        return;
    // The status overlay does not exist before setup.
    if (!hasBeenSetUp())
        return;
    // With the untranslated strings, chapter 3 titled Intro reads "3. Intro", and without a title
    // "Chapter 3".
    _indicators.statusOverlay->setTransientImage(
        nullptr, chapterTitle.empty() ? PNFormat(TLLocalizedString("Chapter %ld"), number)
                                      : PNFormat(TLLocalizedString("%ld. %@"), number, chapterTitle));
    _visibility.decision->showControlsTemporarily();
}
