#pragma once

#include "telbrin/strip/shared/TLStripPlaybackProvider.h"

/// A playback provider that holds the host's object, and the model that its generation's `Adapter` gives for it.
template <class Adapter>
class TLStripAdaptingPlaybackProvider : public TLStripPlaybackProvider {
    PN_OBJECT(TLStripAdaptingPlaybackProvider, TLStripPlaybackProvider);

public:
    using Host = std::shared_ptr<typename Adapter::Host>;
    using Model = decltype(Adapter::modelFor(nullptr));

    /// A `TLPlayerController`, or an object of the host's own.
    const Host& playbackControlsController() const { return _playbackControlsController; }
    void setPlaybackControlsController(Host controller) {
        // The old one outlives the change, so that what the items still have to tell it arrives.
        const Host previous = _playbackControlsController;
        if (assignIfChanged("playbackControlsController", _playbackControlsController, std::move(controller)))
            setPlayerController(Adapter::modelFor(_playbackControlsController));
    }

    /// What the items work with: that object, or an adapter for it.
    const Model& playerController() const { return _playerController; }
    void setPlayerController(Model model) { assignIfChanged("playerController", _playerController, std::move(model)); }

protected:
    explicit TLStripAdaptingPlaybackProvider(const TLStripGeneration& generation)
        : Base(generation, isDisabled(generation)) {}

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("playbackControlsController", &Self::playbackControlsController, &Self::setPlaybackControlsController);
        keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    }

    /// Read once for each generation.
    static bool isDisabled(const TLStripGeneration& generation) {
        static const bool isDisabled = isDisabledInDefaults(generation);
        return isDisabled;
    }

    Host _playbackControlsController;
    Model _playerController;
};
