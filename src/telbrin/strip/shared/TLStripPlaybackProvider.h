#pragma once

#include "telbrin/strip/shared/TLStripGeneration.h"
#include "telbrin/strip/shared/TLStripPlaybackViewController.h"
#include "telbrin/strip/shared/TLStripProvider.h"

/// Builds a playback bar: the playback item and, while the model has sound tracks or subtitles to choose from, a
/// button whose popover lists them. Set or bind "playbackControlsController" and "playerView", and hand `keyrail` on
/// from a responder. Items and their controllers are made when the strip first asks for them. Main thread.
///
/// `TLStripAdaptingPlaybackProvider` adds the keys "playbackControlsController" and "playerController".
class TLStripPlaybackProvider : public TLStripProvider {
    PN_OBJECT(TLStripPlaybackProvider, TLStripProvider);

public:
    /// Held weakly. A bar works without one, but then has no live preview.
    std::shared_ptr<TLStripHostView> playerView() const { return _playerView.lock(); }
    void setPlayerView(const std::shared_ptr<TLStripHostView>& view);

    /// For a host whose model has other previews to offer now.
    void reloadThumbailsOrAudioAmplitudeSamples();

    std::shared_ptr<PNKeyrail> makeKeyrail() override;

protected:
    TLStripPlaybackProvider(const TLStripGeneration& generation, bool isDisabled)
        : _generation(generation), _isDisabled(isDisabled) {}
    static bool isDisabledInDefaults(const TLStripGeneration& generation);

    virtual std::shared_ptr<TLStripPlaybackViewController> makePlaybackViewController() = 0;
    virtual std::shared_ptr<PNViewController> makeOptionListViewController() = 0;
    virtual void setUpCollapsedRepresentation(PNPopoverKeyrailItem& item) = 0;

    /// Keeps the controller's "playerController" equal to the provider's.
    void shareModelWith(PNViewController& controller);
    void showOptionList();
    void dismissOptionList();

    std::shared_ptr<PNKeyrailItem> makeItem(std::string_view identifier) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    const std::shared_ptr<TLStripPlaybackViewController>& playbackViewController();
    std::shared_ptr<PNKeyrailItem> makeMediaSelectionButtonItem();
    void updateItemIdentifiers(PNKeyrail& bar, bool hasOptions) const;

    const TLStripGeneration& _generation;
    const bool _isDisabled;
    std::weak_ptr<TLStripHostView> _playerView;
    std::shared_ptr<TLStripPlaybackViewController> _playbackViewController;
    PNObservation _optionsObservation;
};
