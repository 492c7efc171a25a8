#pragma once

#include "telbrin/strip/shared/TLStripTrackViewController.h"

class TLKeyrailTrackView;

/// Owns a Keyrail track view, and keeps it told of the stretch that the model plays. Key: "keyrailTrackView".
class TLKeyrailTrackViewController : public TLStripTrackViewController {
    PN_OBJECT(TLKeyrailTrackViewController, TLStripTrackViewController);

public:
    std::shared_ptr<TLKeyrailTrackView> keyrailTrackView();
    /// For a time of the media. Null for an audio track.
    std::shared_ptr<TLThumbnail> thumbnailForTime(double time);

private:
    static void declareKeys(PNKeys<Self>& keys);

    void didConstruct() override;
    std::shared_ptr<TLStripTrackView> makeTrackView(bool isForAudio) override;
    void updateTimes(TLKeyrailTrackView& view) const;

    PNObservations _observations;
};
