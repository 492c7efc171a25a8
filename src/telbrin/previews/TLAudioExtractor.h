#pragma once

#include "platform/media/reading/TLAssetReader.h"

/// A source of uncompressed sound; this base class has none. It is read by one worker.
class TLAudioExtractor : public PNObject {
    PN_OBJECT(TLAudioExtractor, PNObject);

public:
    /// 0 asks for as many channels as the source has.
    explicit TLAudioExtractor(std::size_t numberOfChannels = 0) : _numberOfChannels(numberOfChannels) {}

    std::size_t numberOfChannels() const { return _numberOfChannels; }
    /// Of the whole source.
    virtual KNTime duration() const { return KNTime::invalid(); }
    /// Of the part that `copyNextSampleBuffer` gives.
    virtual KNTime extractedDuration() const { return duration(); }

    /// Nothing at the end.
    virtual std::optional<KNSampleBuffer> copyNextSampleBuffer() { return std::nullopt; }
    /// Ends a wait inside `copyNextSampleBuffer`. Any thread.
    virtual void cancel() {}

private:
    const std::size_t _numberOfChannels;
};
