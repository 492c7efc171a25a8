#pragma once

#include "platform/layers/LMLayer.h"
#include "telbrin/trim/TLTrackView.h"

#include <atomic>

class TLAudioAmplitudeExtractionSession;
class TLDataPool;

/// The waveform of the content's sound, mirrored around a centre line and scaled to its loudest peak. It fills in
/// from the left while the sound is read, and is drawn tile by tile in the background. Main thread.
class TLAudioTrackView final : public TLTrackView, public LMLayerDelegate {
    PN_OBJECT(TLAudioTrackView, TLTrackView);

public:
    /// Null without content.
    const std::shared_ptr<TLAudioAmplitudeExtractionSession>& audioAmplitudeExtractionSession() const {
        return _session;
    }

    bool isComplete() const override;

    void layoutSublayersOfLayer(LMLayer& layer) override;
    std::function<void(DWContext&)> tileDrawerForLayer(LMLayer& layer) override;

private:
    void didConstruct() override;
    void playerControllerDidChange() override;
    void viewDidChangeBackingProperties() override { layer()->setNeedsLayout(); }
    void followExtraction();

    std::shared_ptr<LMLayer> _centerLineLayer;
    std::shared_ptr<TLDataPool> _peakListPool;
    /// How many columns of peaks one buffer of the pool holds, but for a few to join the tiles.
    double _columnsPerTile = 0;
    std::shared_ptr<TLAudioAmplitudeExtractionSession> _session;
    /// How many buckets the whole content has.
    double _bucketCount = 0;
    /// The view's width, for the extraction's thread.
    const std::shared_ptr<std::atomic<double>> _sharedWidth = std::make_shared<std::atomic<double>>(0);
    PNObservations _sessionObservations;
};
