/*
 * Picks the kind of track view from the model's enabled tracks and swaps it when they call for the
 * other kind. The first load and a later swap both go through loadView, which hands the corner
 * setting to the new view. Until the view is loaded, a change of tracks does nothing here, as
 * loading reads the tracks itself.
 */
#include "telbrin/strip/shared/TLStripTrackViewController.h"

#include "telbrin/strip/shared/TLStripTrackView.h"
#include "telbrin/strip/shared/TLStripWaveform.h"

void TLStripTrackViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController);
    keys.add("hasRoundedCorners", &Self::hasRoundedCorners, &Self::setHasRoundedCorners);
}

void TLStripTrackViewController::didConstruct() {
    Base::didConstruct();
    for (const char* keyPath : {"playerController.hasEnabledVideo", "playerController.hasEnabledAudio"})
        _observations += observe(keyPath, [this] { replaceTrackViewIfNeeded(); });
}

void TLStripTrackViewController::setPlayerController(std::shared_ptr<TLStripTrackControlling> model) {
    assign("playerController", _playerController, std::move(model));
}

void TLStripTrackViewController::setHasRoundedCorners(bool hasRoundedCorners) {
    if (assignIfChanged("hasRoundedCorners", _hasRoundedCorners, hasRoundedCorners))
        trackView()->setHasRoundedCorners(hasRoundedCorners);
}

std::shared_ptr<TLStripTrackView> TLStripTrackViewController::trackView() {
    // The cast relies on loadView, which sets nothing but track views.
    return std::static_pointer_cast<TLStripTrackView>(view());
}

void TLStripTrackViewController::loadView() {
    const auto view = makeTrackView(wantsAudioTrackView());
    view->setHasRoundedCorners(_hasRoundedCorners);
    setView(view);
}

bool TLStripTrackViewController::wantsAudioTrackView() const {
    return _playerController && _playerController->hasEnabledAudio() && !_playerController->hasEnabledVideo();
}

// The present kind is read from the view's type. So makeTrackView has to return a TLStripWaveform
// for audio and must not for video, or each notice would replace the view again.
void TLStripTrackViewController::replaceTrackViewIfNeeded() {
    if (isViewLoaded() && wantsAudioTrackView() != (dynamic_cast<TLStripWaveform*>(view().get()) != nullptr))
        loadView();
}
