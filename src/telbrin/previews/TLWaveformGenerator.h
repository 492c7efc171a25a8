#pragma once

#include "platform/runtime/PNObject.h"

class TLAsset;
class TLAudioAmplitudeSampleExtractionHelper;

using TLAmplitudeSamplesHandler = std::function<void(const std::vector<float>& samples)>;

/// Reduces a stretch of an asset's sound to a given number of peaks, one request at a time. Main thread, and so is
/// the handler; the decoding is in the background.
class TLWaveformGenerator : public PNObject {
    PN_OBJECT(TLWaveformGenerator, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    TLWaveformGenerator();
    ~TLWaveformGenerator() override;

    /// The handler gets `numberOfSamples` peaks, or none where there is too little sound; without an asset, at once.
    /// It is never called for a request that is replaced, is cancelled or takes more than two minutes.
    void generateAudioAmplitudeSamplesForAsset(std::shared_ptr<TLAsset> asset, double startTime, double duration,
                                               std::int64_t numberOfSamples, TLAmplitudeSamplesHandler handler);
    void cancelAudioAmplitudeSampleGeneration() { _request = nullptr; }

private:
    std::shared_ptr<TLAudioAmplitudeSampleExtractionHelper> _request;
};
