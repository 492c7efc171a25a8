#pragma once

#include "telbrin/strip/keyrail/TLKeyrailScrubberInternal.h"
#include "telbrin/strip/shared/TLStripScrubberController.h"

class TLKeyrailTrackViewController;

/// The Keyrail scrubber controller. It asks for one preview for each slot of the track, again whenever their number
/// changes, and shows thumbnails as they come.
class TLKeyrailScrubberController : public TLStripScrubberController, public TLKeyrailScrubberDelegateInternal {
    PN_OBJECT(TLKeyrailScrubberController, TLStripScrubberController);

public:
    std::shared_ptr<TLKeyrailScrubberInternal> scrubber();

    bool keyrailScrubberWillStartTracking(TLKeyrailScrubberInternal& slider) override;
    void keyrailScrubberDidStopTracking(TLKeyrailScrubberInternal&) override { _scrubbing.cancel(); }
    std::shared_ptr<TLThumbnail> keyrailScrubberThumbnailForTime(TLKeyrailScrubberInternal& slider,
                                                                 double time) override;

private:
    void loadView() override;
    std::shared_ptr<TLStripSlider> makeSlider() override;
    std::shared_ptr<TLStripTrackViewController> makeTrackViewController() override;
    bool keepsPreviewsOfCancelledRequest() override;
    void removeThumbnails() override;
    void requestThumbnails(const Request& request) override;
    void requestAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override;
    void cancelGeneration() override;

    TLKeyrailTrackViewController& keyrailTrackViewController() const;

    /// Ends the scrubbing of the model that began it.
    PNObservation _scrubbing;
    PNObservation _frameObservation;
};
