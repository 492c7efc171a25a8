#pragma once

#include "telbrin/strip/keyband/TLKeybandScrubberInternal.h"
#include "telbrin/strip/shared/TLStripScrubberController.h"

/// The Keyband scrubber controller. It asks for the same number of previews at any width, again each time it appears,
/// and gets them all at once.
class TLKeybandScrubberController : public TLStripScrubberController, public TLKeybandScrubberDelegateInternal {
    PN_OBJECT(TLKeybandScrubberController, TLStripScrubberController);

public:
    std::shared_ptr<TLKeybandScrubberInternal> scrubber();

    bool willStartTrackingForKeybandScrubber(TLKeybandScrubberInternal& slider) override;
    void didStopTrackingForKeybandScrubber(TLKeybandScrubberInternal&) override { _scrubbing.cancel(); }

private:
    void loadView() override;
    std::shared_ptr<TLStripSlider> makeSlider() override;
    std::shared_ptr<TLStripTrackViewController> makeTrackViewController() override;
    bool keepsPreviewsOfCancelledRequest() override { return false; }
    void removeThumbnails() override { showThumbnails({}); }
    void requestThumbnails(const Request& request) override;
    void requestAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override;
    void cancelGeneration() override;

    void showThumbnails(TLThumbnails thumbnails);

    /// Ends the scrubbing of the model that began it.
    PNObservation _scrubbing;
    PNObservation _frameObservation;
};
