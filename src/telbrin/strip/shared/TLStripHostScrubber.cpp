/*
 * Builds the host timeline's fixed parts, a container for the subclass's rows and the single
 * button that replaces it when narrow, and decides when a time resolver exists. Controls take what
 * they show through bindings to this view's own keys, so replacing the model or the resolver comes
 * down to one `assign`. Changes of visibility, form, transition or live state end in
 * `updateTimeResolver`, which compares the use needed now with the last one and swaps the resolver
 * on a difference. `_isCollapsed` and `_expandCollapseAnimation`, which the transitions set, feed
 * that decision, so they must be up to date before the call.
 */
#include "telbrin/strip/shared/TLStripHostScrubber.h"

#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/strip/shared/TLStripScrubberController.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

/// About one step for each pixel of the small playhead's way, at twice the scale.
constexpr double fullMiniResolution = 82;

} // namespace

TLStripHostScrubber::MiniScrubberSettings::MiniScrubberSettings(std::string_view disabledKey,
                                                                std::string_view updateDividerKey) {
    const PNUserDefaults& defaults = PNUserDefaults::forDomain("telbrin");
    isDisabled = defaults.boolForKey(disabledKey);
    // The divider makes the steps coarser: without a setting it is 1 and gives 82 steps, while 2
    // gives 41.
    resolution = fullMiniResolution / static_cast<float>(defaults.doubleForKey(updateDividerKey, 1));
}

TLStripHostScrubber::TLStripHostScrubber(const DWRect& frame, const Traits& traits, MiniScrubberSettings miniScrubber,
                                         std::shared_ptr<TLStripScrubberController> scrubberController)
    : Base(frame), _traits(traits), _miniScrubber(miniScrubber), _scrubberController(std::move(scrubberController)),
      _bindings(traits.unbinding) {}

TLStripHostScrubber::~TLStripHostScrubber() {
    // Bindings end while the other members still exist.
    _bindings.clear();
}

void TLStripHostScrubber::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    // No setter: `updateTimeResolver` is the one place that replaces it.
    keys.add("timeResolver", &Self::timeResolver);
    keys.add("drawsBackground", &Self::drawsBackground, &Self::setDrawsBackground);
    keys.add("showsInlinePlayButton", &Self::showsInlinePlayButton, &Self::setShowsInlinePlayButton);
    keys.add("collapsesIntoPlayButton", &Self::collapsesIntoPlayButton, &Self::setCollapsesIntoPlayButton);
    keys.add("canCollapse", &Self::canCollapse, &Self::setCanCollapse);
}

// The views are built here and not in the constructor, because the button factories are pure
// virtual and need the subclass to be constructed.
void TLStripHostScrubber::didConstruct() {
    Base::didConstruct();
    updateLayer();
    setClipsToBounds(true);

    const auto slider = _scrubberController->scrubber();
    slider->setShouldSkipForwardOrBackwardWhenTapped(true);
    slider->setShowsElapsedTime(true);
    slider->setKeepsExpandedKnobWithinBounds(true);
    slider->setTranslatesAutoresizingMaskIntoConstraints(false);
    bindToModel(_scrubberController);

    _containerView = TLMakeView();
    addSubview(_containerView);
    // Created inactive; `holdContainerAtWidth` gives it a real width before turning it on.
    _containerFixedWidthConstraint = _containerView->widthAnchor() == 0;
    _containerRightConstraint = _containerView->rightAnchor() == rightAnchor();
    PNLayoutConstraint::activate({_containerView->leftAnchor() == leftAnchor(), _containerRightConstraint,
                                  _containerView->topAnchor() == topAnchor(),
                                  _containerView->bottomAnchor() == bottomAnchor()});
    // Comes after the container, so that the button is added above it.
    installCollapsedRepresentation();

    _liveObservation = observe(isLiveKeyPath, [this] { updateTimeResolver(); });
}

void TLStripHostScrubber::setPlayerController(std::shared_ptr<TLStripPlaybackControlling> model) {
    assign("playerController", _playerController, std::move(model));
}

// Looks

void TLStripHostScrubber::setDrawsBackground(bool draws) {
    // `updateLayer` picks the colour and corner radius from the flag, so a redraw is enough.
    if (assignIfChanged("drawsBackground", _drawsBackground, draws))
        setNeedsDisplay();
}

void TLStripHostScrubber::updateLayer() {
    layer()->setBackgroundColor(_drawsBackground ? PNColor::controlColor() : PNColor::clearColor());
    layer()->setCornerRadius(_drawsBackground ? _traits.cornerRadius : 0);
}

void TLStripHostScrubber::setShowsInlinePlayButton(bool shows) {
    assignIfChanged("showsInlinePlayButton", _showsInlinePlayButton, shows);
}

PNColor TLStripHostScrubber::audioWaveformColor() const {
    return _scrubberController->scrubber()->audioWaveformColor();
}

void TLStripHostScrubber::setAudioWaveformColor(std::optional<PNColor> color) {
    _scrubberController->scrubber()->setAudioWaveformColor(color);
}

// The collapsed form

void TLStripHostScrubber::setCollapsesIntoPlayButton(bool collapses) {
    if (!assignIfChanged("collapsesIntoPlayButton", _collapsesIntoPlayButton, collapses))
        return;
    // The observation's callback holds a plain pointer to the old button, so it has to end before
    // that button goes.
    _playheadRangeObservation.cancel();
    _collapsedRepresentation->removeFromSuperview();
    unbindObject(*_collapsedRepresentation);
    // Reads the flag assigned above, so it makes the new kind of button.
    installCollapsedRepresentation();
    updateTimeResolver();
}

void TLStripHostScrubber::installCollapsedRepresentation() {
    const auto button = _collapsesIntoPlayButton ? makePlayButton() : makeExpandButton();
    _collapsedRepresentation = button;
    // A button exchanged while the view is expanded stays out of sight until the next collapse.
    button->setHidden(!_isCollapsed);
    addSubview(button);
    // The width is fixed, not tied to the right edge: in a view 60 wide the button still measures
    // 72, and clipping cuts off the last 12.
    PNLayoutConstraint::activate({button->widthAnchor() == collapsedWidth, button->leftAnchor() == leftAnchor(),
                                  button->topAnchor() == topAnchor(), button->bottomAnchor() == bottomAnchor()});
}

// The time resolver

TLStripHostScrubber::ResolverUse TLStripHostScrubber::neededResolverUse() const {
    if (isHiddenOrHasHiddenAncestor())
        return ResolverUse::None;
    // Tested before the live case, so a collapsed live stream gets the playhead's resolver. During
    // a transition either way the playhead still needs its times. With the small playhead
    // disabled, or a play button in its place, the live test below decides.
    if ((_isCollapsed || _expandCollapseAnimation) && !_miniScrubber.isDisabled && !_collapsesIntoPlayButton)
        return ResolverUse::MiniPlayhead;
    const bool isLive = _playerController && _playerController->hasLiveStreamingContent();
    return isLive ? ResolverUse::LiveButtons : ResolverUse::None;
}

void TLStripHostScrubber::updateTimeResolver() {
    const ResolverUse use = neededResolverUse();
    // Records the new use and stops if nothing changed, which makes extra calls cheap. A change
    // from `MiniPlayhead` to `LiveButtons` does go on, since a resolver made for the playhead has
    // a resolution of its own.
    if (std::exchange(_resolverUse, use) == use)
        return;
    if (_timeResolver)
        unbindObject(*_timeResolver);

    std::shared_ptr<TLPlayerControllerTimeResolver> resolver;
    if (use != ResolverUse::None) {
        resolver = PNMake<TLPlayerControllerTimeResolver>();
        if (use == ResolverUse::MiniPlayhead)
            resolver->setResolution(_miniScrubber.resolution);
        bindToModel(resolver);
    }
    // Announced last, once the resolver has its resolution and its binding to the model. For
    // `None` this assigns null.
    assign("timeResolver", _timeResolver, resolver);
}
