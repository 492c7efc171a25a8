#pragma once

#include "platform/toolkit/PNViewController.h"
#include "telbrin/playback/TLStripModel.h"

class TLStripTrackView;

/// Owns the track view that suits a model: an audio track view for sound without video, and else a video track view.
/// When the model's tracks call for the other kind, the view is replaced.
///
/// Keys: "playerController", "hasRoundedCorners". Main thread.
class TLStripTrackViewController : public PNViewController {
    PN_OBJECT(TLStripTrackViewController, PNViewController);

public:
    /// It adopts `TLTimeControlling` too.
    const std::shared_ptr<TLStripTrackControlling>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLStripTrackControlling> model);
    bool hasRoundedCorners() const { return _hasRoundedCorners; }
    void setHasRoundedCorners(bool hasRoundedCorners);

    std::shared_ptr<TLStripTrackView> trackView();

protected:
    void didConstruct() override;
    void loadView() override;

    virtual std::shared_ptr<TLStripTrackView> makeTrackView(bool isForAudio) = 0;

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool wantsAudioTrackView() const;
    void replaceTrackViewIfNeeded();

    std::shared_ptr<TLStripTrackControlling> _playerController;
    bool _hasRoundedCorners = false;
    PNObservations _observations;
};
