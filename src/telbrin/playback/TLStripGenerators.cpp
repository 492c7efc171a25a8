/*
 * Creates each generator when it is first asked for and hands out that same instance from then on.
 */
#include "telbrin/playback/TLStripGenerators.h"

#include "telbrin/previews/TLThumbnailGenerator.h"
#include "telbrin/previews/TLWaveformGenerator.h"

TLThumbnailGenerator& TLStripGenerators::thumbnailGenerator() {
    if (!_thumbnailGenerator)
        _thumbnailGenerator = PNMake<TLThumbnailGenerator>();
    return *_thumbnailGenerator;
}

TLWaveformGenerator& TLStripGenerators::waveformGenerator() {
    if (!_waveformGenerator)
        _waveformGenerator = PNMake<TLWaveformGenerator>();
    return *_waveformGenerator;
}

// Tests the pointers instead of calling the getters, which would create a generator merely to
// cancel it.
void TLStripGenerators::cancel(TLThumbnailRequestType type) {
    if (_thumbnailGenerator)
        _thumbnailGenerator->cancelThumbnailGenerationForRequestType(type);
    if (_waveformGenerator)
        _waveformGenerator->cancelAudioAmplitudeSampleGeneration();
}
