#pragma once

#include "platform/media/assets/TLAsset.h"

#include <span>

/// A run of sound as 32-bit floats, one whole channel after the other.
struct KNSampleBuffer {
    std::size_t frameCount() const { return channelCount ? samples.size() / channelCount : 0; }
    std::span<const float> channel(std::size_t index) const {
        return std::span(samples).subspan(index * frameCount(), frameCount());
    }

    double sampleRate = 0;
    std::size_t channelCount = 0;
    std::vector<float> samples;
};

/// Decodes audio tracks of an asset as fast as it can and mixes them into one stream, at the rate of the first.
/// Where a track has no sound before its last sample there is silence, so that positions are times.
///
/// Reading waits for the file or the network and belongs to one worker; `cancelReading` may come from any thread.
class TLAssetReader : public PNObject {
    PN_OBJECT(TLAssetReader, PNObject);

public:
    /// With 0 channels, there are as many as the first track has. The invalid range reads everything.
    TLAssetReader(std::shared_ptr<TLAsset> asset, const TLAssetTracks& audioTracks, std::size_t channelCount = 0,
                  KNTimeRange timeRange = {});
    ~TLAssetReader() override;

    /// Nothing at the end, after a failure and once cancelled.
    std::optional<KNSampleBuffer> copyNextSampleBuffer();
    /// Why reading ended early, or null.
    const std::shared_ptr<PNError>& error() const { return _error; }

    void cancelReading();

private:
    class Mixer;

    const std::shared_ptr<TLAsset> _asset;
    std::vector<int> _trackIDs;
    const std::size_t _channelCount;
    const KNTimeRange _timeRange;
    const std::shared_ptr<Interrupter> _interrupter;
    std::unique_ptr<Mixer> _mixer;
    std::shared_ptr<PNError> _error;
};
