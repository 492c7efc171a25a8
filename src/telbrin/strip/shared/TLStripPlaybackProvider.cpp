/*
 * Decides which items the bar lists and makes each one when it is asked for. makeKeyrail sets the
 * bar's identifiers; the bar then asks for items through the base class, which calls makeItem
 * here. The playback controller is made on first use and shared by its item and the reload call,
 * and it gets the model and the host view through bindings to the provider's keys.
 */
#include "telbrin/strip/shared/TLStripPlaybackProvider.h"

#include "platform/runtime/PNUserDefaults.h"
#include "telbrin/utilities/TLBundle.h"

namespace {
constexpr double mediaSelectionButtonWidth = 72;
}

void TLStripPlaybackProvider::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerView", &Self::playerView, &Self::setPlayerView);
}

bool TLStripPlaybackProvider::isDisabledInDefaults(const TLStripGeneration& generation) {
    return PNUserDefaults::forDomain("telbrin").boolForKey(generation.disabledDefaultsKey);
}

void TLStripPlaybackProvider::setPlayerView(const std::shared_ptr<TLStripHostView>& view) {
    assign("playerView", _playerView, view);
}

void TLStripPlaybackProvider::reloadThumbailsOrAudioAmplitudeSamples() {
    // Makes the controller if no bar has asked for it yet. The controller ignores the call until
    // it has a scrubber.
    playbackViewController()->reloadThumbailsOrAudioAmplitudeSamples();
}

// The bar

std::shared_ptr<PNKeyrail> TLStripPlaybackProvider::makeKeyrail() {
    auto bar = makeBar();
    // A disabled provider still returns a bar, but one with no identifiers. Otherwise Initial runs
    // the block at once, so the list is set before the bar is returned.
    if (!_isDisabled)
        _optionsObservation = observe("playerController." + std::string(_generation.hasMediaSelectionOptionsKey),
                                      PNObserve::Initial | PNObserve::New, [this, bar](const PNChange& change) {
                                          updateItemIdentifiers(*bar, change.newValue.as<bool>());
                                      });
    return bar;
}

void TLStripPlaybackProvider::updateItemIdentifiers(PNKeyrail& bar, bool hasOptions) const {
    PNKeyrail::Identifiers identifiers{std::string(_generation.playbackControlsItem)};
    // With options the list is the playback item and then the button, without them the playback
    // item alone. mediaSelectionOptionsItem is not listed, as it belongs to the bar in the
    // popover.
    if (hasOptions)
        identifiers.emplace_back(_generation.mediaSelectionButtonItem);
    bar.setDefaultItemIdentifiers(std::move(identifiers));
}

// Its items

std::shared_ptr<PNKeyrailItem> TLStripPlaybackProvider::makeItem(std::string_view identifier) {
    if (identifier == _generation.playbackControlsItem)
        return makeCustomItem(identifier, playbackViewController());
    if (identifier == _generation.mediaSelectionButtonItem)
        return makeMediaSelectionButtonItem();
    // Asked for by the popover's bar. makeBar makes the provider the delegate of that bar too, so
    // one method answers for both.
    if (identifier == _generation.mediaSelectionOptionsItem)
        return makeCustomItem(identifier, makeOptionListViewController());
    return nullptr;
}

const std::shared_ptr<TLStripPlaybackViewController>& TLStripPlaybackProvider::playbackViewController() {
    if (!_playbackViewController) {
        _playbackViewController = makePlaybackViewController();
        shareModelWith(*_playbackViewController);
        _playbackViewController->bind("playerView", *this, "playerView");
    }
    return _playbackViewController;
}

std::shared_ptr<PNKeyrailItem> TLStripPlaybackProvider::makeMediaSelectionButtonItem() {
    const auto item = PNMake<PNPopoverKeyrailItem>(_generation.mediaSelectionButtonItem,
                                                   makeBar({_generation.mediaSelectionOptionsItem}));
    setUpCollapsedRepresentation(*item);
    item->view()->setAccessibilityLabel(TLLocalizedString("KEYRAIL_MEDIA_SELECTION_BUTTON_ACCESSIBILITY_LABEL"));
    PNLayoutConstraint::activate({item->view()->widthAnchor() == mediaSelectionButtonWidth});
    return item;
}

void TLStripPlaybackProvider::shareModelWith(PNViewController& controller) {
    controller.bind("playerController", *this, "playerController");
}

void TLStripPlaybackProvider::showOptionList() {
    // madeItem only looks the button up. Before a bar has asked for it there is nothing to open,
    // and the call does nothing.
    if (const auto item = madeItem<PNPopoverKeyrailItem>(_generation.mediaSelectionButtonItem))
        item->showPopover();
}

void TLStripPlaybackProvider::dismissOptionList() {
    if (const auto item = madeItem<PNPopoverKeyrailItem>(_generation.mediaSelectionButtonItem))
        item->dismissPopover();
}
