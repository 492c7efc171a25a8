/*
 * Lays out a host's scrubber in two alternative forms: a timeline with an optional play button
 * before it, and a row of three buttons for live streams. didConstruct builds both, and bindings
 * to isLiveKeyPath decide which one is visible. Later changes of showsInlinePlayButton add or
 * remove the play button and then move the timeline's left edge. A host model set from outside is
 * converted to a player model before it reaches the shared base.
 */
#include "telbrin/strip/keyband/TLKeybandScrubber.h"

#include "platform/toolkit/layout/PNStackView.h"
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsController.h"
#include "telbrin/strip/keyband/TLKeybandScrubberController.h"
#include "telbrin/strip/keyband/TLKeybandScrubberExpandButton.h"
#include "telbrin/strip/keyband/TLPlayButtonLegacy.h"

namespace {

constexpr double playButtonWidth = 72;
constexpr double scrubberMargin = 3;

} // namespace

const TLKeybandScrubber::Traits& TLKeybandScrubber::traits() {
    // Static, because callers get a reference that must outlive the call.
    static constexpr Traits traits{
        .cornerRadius = 5.5,
        .separatorColor = PNColor::colorWithWhite(0, 0.2),
        .expandAction = "actionExpand:",
        .animationIdentifierKey = "TLKeybandScrubberAnimationIdentifierKey",
        .expandCollapseAnimation = "TLKeybandScrubberExpandCollapseAnimationIdentifier",
        .appearAnimation = "TLKeybandScrubberAppearAnimationIdentifier",
        .disappearAnimation = "TLKeybandScrubberDisappearAnimationIdentifier",
        .unbinding = TLStripUnbinding::InOrder,
    };
    return traits;
}

TLKeybandScrubber::MiniScrubberSettings TLKeybandScrubber::miniScrubberSettings() {
    static const MiniScrubberSettings settings("TLKeybandScrubberMiniScrubberDisabled",
                                               "TLKeybandScrubberMiniScrubberUpdateDivider");
    return settings;
}

TLKeybandScrubber::TLKeybandScrubber(const DWRect& frame)
    : Base(frame, traits(), miniScrubberSettings(), PNMake<TLKeybandScrubberController>()) {}

void TLKeybandScrubber::declareKeys(PNKeys<Self>& keys) {
    keys.add("playbackControlsController", &Self::playbackControlsController, &Self::setPlaybackControlsController);
    // The action name comes from the traits, so the name given to the base and the one registered
    // here cannot drift apart.
    keys.action(traits().expandAction, &Self::actionExpand);
}

void TLKeybandScrubber::didConstruct() {
    Base::didConstruct();
    // The scrubber goes in first because addInlinePlayButton orders its views below it.
    // placeScrubber comes after the button, since it looks for the separator.
    addScrubberView();
    addLiveRow();
    // Only the first play button hides for a live stream: one that is built again later stays.
    addInlinePlayButton();
    for (const auto& view : {_inlinePlayButton, _separatorView})
        bindObject(view, PNHiddenBinding, isLiveKeyPath);
    placeScrubber();
    // No initial call here: the button has just been added by hand, and a call now could add a
    // second one. The background observer does ask for one, so that the corners are right from the
    // start.
    _observations += observe("showsInlinePlayButton", [this] { updateInlinePlayButton(); });
    _observations += observe("drawsBackground", PNObserve::Initial,
                             [this] { scrubberController().setHasRoundedCorners(drawsBackground()); });
}

void TLKeybandScrubber::setPlaybackControlsController(std::shared_ptr<Host> host) {
    // The former one lives until the controls have let go of it.
    const auto former = _playbackControlsController;
    // Setting the same host again leaves the player model alone. For a new one, modelFor supplies
    // what the base works with.
    if (assignIfChanged("playbackControlsController", _playbackControlsController, std::move(host)))
        setPlayerController(TLKeybandPlaybackControlsController::modelFor(_playbackControlsController));
}

void TLKeybandScrubber::actionExpand() {
    // The delegate is held weakly; once it is gone, a tap does nothing.
    if (const auto delegate = _delegate.lock())
        delegate->keybandScrubberExpandButtonTapped(*this);
}

// The rows

std::shared_ptr<PNButton> TLKeybandScrubber::makeTransportButton(std::shared_ptr<PNImage> image) {
    return PNButton::buttonWithImage<TLPlayButtonLegacy>(std::move(image));
}

std::shared_ptr<TLStripExpandButton> TLKeybandScrubber::makePlayheadButton(std::shared_ptr<PNImage> image) {
    return PNButton::buttonWithImage<TLKeybandScrubberExpandButton>(std::move(image));
}

void TLKeybandScrubber::addScrubberView() {
    PNView& container = containerView();
    const auto scrubber = scrubberController().view();
    container.addSubview(scrubber);
    // No left edge is set here, as that depends on the play button and belongs to placeScrubber.
    // The right edge has less than required priority, so it can give way when the width is too
    // small. In a container 400 points wide it normally lies at 397.
    PNLayoutConstraint::activate({(scrubber->rightAnchor() == container.rightAnchor() - scrubberMargin)
                                      ->withPriority(PNLayoutPriorityDefaultHigh),
                                  scrubber->topAnchor() == container.topAnchor(),
                                  scrubber->bottomAnchor() == container.bottomAnchor()});
    bindObject(scrubber, PNHiddenBinding, isLiveKeyPath);
}

void TLKeybandScrubber::addLiveRow() {
    const auto back = makeBack30SecondsButton(), play = makePlayButton(), ahead = makeSkipAheadButton();
    const auto row = PNStackView::stackViewWithViews({back, makeSeparatorView(), play, makeSeparatorView(), ahead});
    row->setSpacing(0);
    // The buttons have to stretch to fill the row, and the equal widths below then share the space
    // evenly among them.
    for (const auto& view : Views{back, play, ahead})
        view->setContentHuggingPriority(stretchingPriority, PNLayoutOrientation::Horizontal);
    PNLayoutConstraint::activate(
        {back->widthAnchor() == play->widthAnchor(), play->widthAnchor() == ahead->widthAnchor()});
    addRow(row);
    // The negated counterpart of the scrubber's binding. For a live stream the scrubber is hidden
    // and the row shown; otherwise it is the other way round.
    bindObject(row, PNHiddenBinding, isLiveKeyPath, PNBindingOptions::negated());
}

void TLKeybandScrubber::updateInlinePlayButton() {
    // Adding always makes new views, and removing needs both to exist, so this must run only when
    // the value has really changed. The scrubber is placed afterwards, when _separatorView is
    // already up to date.
    showsInlinePlayButton() ? addInlinePlayButton() : removeInlinePlayButton();
    placeScrubber();
}

void TLKeybandScrubber::placeScrubber() {
    // The old constraint is switched off first, or two left edges would be active at once and
    // could conflict.
    if (_scrubberLeftConstraint)
        _scrubberLeftConstraint->setActive(false);
    // With the play button, the timeline starts 3 points after the separator, that is at 72 +
    // separator width + 3. Without it, the timeline starts at the container's left edge.
    const PNLayoutAnchor start =
        _separatorView ? _separatorView->rightAnchor() + scrubberMargin : containerView().leftAnchor();
    _scrubberLeftConstraint = scrubberController().view()->leftAnchor() == start;
    _scrubberLeftConstraint->setActive(true);
}

void TLKeybandScrubber::addInlinePlayButton() {
    PNView& container = containerView();
    const auto button = _inlinePlayButton = makePlayButton();
    _separatorView = makeSeparatorView();
    // Both views go below the scrubber in the view order, so they do not cover it where they
    // overlap.
    for (const auto& view : {button, _separatorView})
        container.addSubview(view, PNWindowOrderingMode::Below, scrubberController().view().get());
    PNLayoutConstraint::activate(
        {button->widthAnchor() == playButtonWidth, button->leftAnchor() == container.leftAnchor(),
         button->topAnchor() == container.topAnchor(), button->bottomAnchor() == container.bottomAnchor(),
         _separatorView->topAnchor() == button->topAnchor(), _separatorView->leftAnchor() == button->rightAnchor()});
}

/// Their bindings stay on file with the view.
void TLKeybandScrubber::removeInlinePlayButton() {
    // The members are null by the time the views leave, which is how placeScrubber learns that
    // there is no separator.
    for (const auto& view : {std::exchange(_inlinePlayButton, nullptr), std::exchange(_separatorView, nullptr)})
        view->removeFromSuperview();
}
