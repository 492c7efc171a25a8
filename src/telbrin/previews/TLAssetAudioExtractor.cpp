/*
 * Reads the mixed sound of an asset through a reader that is made at the first call of
 * `copyNextSampleBuffer`.
 */
#include "telbrin/previews/TLAssetAudioExtractor.h"

TLAssetAudioExtractor::TLAssetAudioExtractor(std::shared_ptr<TLAsset> asset, std::size_t numberOfChannels,
                                             KNTimeRange timeRange)
    : TLAudioExtractor(numberOfChannels), _asset(std::move(asset)), _timeRange(timeRange) {}

KNTime TLAssetAudioExtractor::duration() const {
    return _asset ? _asset->duration() : Base::duration();
}

KNTime TLAssetAudioExtractor::extractedDuration() const {
    return _timeRange.isValid() ? std::min(_timeRange.duration, duration()) : duration();
}

std::optional<KNSampleBuffer> TLAssetAudioExtractor::copyNextSampleBuffer() {
    auto reader = _assetReader.load();
    if (!reader && _asset) {
        reader = PNMake<TLAssetReader>(_asset, _asset->tracksWithMediaType(TLMediaTypeAudio), numberOfChannels(),
                                       _timeRange);
        // Stored before `_isCancelled` is tested, while `cancel` sets the flag before it loads the
        // reader. In this order a `cancel` that comes while the reader is being made finds no
        // reader, but its flag is seen below.
        _assetReader = reader;
    }
    return reader && !_isCancelled ? reader->copyNextSampleBuffer() : std::nullopt;
}

void TLAssetAudioExtractor::cancel() {
    _isCancelled = true;
    if (const auto reader = _assetReader.load())
        reader->cancelReading();
}
