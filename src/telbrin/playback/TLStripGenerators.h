#pragma once

#include "telbrin/previews/TLThumbnail.h"

class TLThumbnailGenerator;
class TLWaveformGenerator;

/// The two generators of a strip model, each made on first use. Main thread.
class TLStripGenerators {
public:
    TLThumbnailGenerator& thumbnailGenerator();
    bool isThumbnailGeneratorLoaded() const { return _thumbnailGenerator != nullptr; }
    TLWaveformGenerator& waveformGenerator();
    bool isWaveformGeneratorLoaded() const { return _waveformGenerator != nullptr; }

    /// Cancels the thumbnails of that type, and any waveform. Makes no generator.
    void cancel(TLThumbnailRequestType type);

private:
    std::shared_ptr<TLThumbnailGenerator> _thumbnailGenerator;
    std::shared_ptr<TLWaveformGenerator> _waveformGenerator;
};
