#pragma once

#include "telbrin/previews/TLAudioExtractor.h"
#include "telbrin/utilities/TLAppendableData.h"
#include "telbrin/utilities/TLAtomicCancelationToken.h"

/// The worker of a `TLAudioAmplitudeExtractionSession`, which may outlive it. One thread runs it and any may read:
/// each count is published only after what it counts has been written.
class TLAudioAmplitudeExtractionSessionHelper {
public:
    TLAudioAmplitudeExtractionSessionHelper(std::shared_ptr<TLAudioExtractor> extractor, std::uint64_t bucketsPerSecond)
        : _extractor(std::move(extractor)), _bucketsPerSecond(bucketsPerSecond) {}

    /// Extracts to the end, and posts the notifications in the name of `owner` while that exists. A source that
    /// changes its channels, or lasts longer than it said, ends there.
    void run(const std::weak_ptr<PNObject>& owner);
    void invalidate();

    const std::shared_ptr<TLAudioExtractor>& extractor() const { return _extractor; }
    std::uint64_t bucketsPerSecond() const { return _bucketsPerSecond; }
    std::size_t availableCount() const { return _availableCount; }
    std::vector<TLReadOnlyRangeOfAppendableData> peaksInRange(PNRange range) const;
    float maximum() const { return _maximum; }
    bool isFinished() const { return _isFinished; }

private:
    struct Channel {
        std::shared_ptr<TLAppendableData> peaks;
        /// Of the bucket that is being filled. The fraction of a frame carries over, so that buckets never drift.
        float peak = 0;
        double frameCount = 0;
    };

    void makeChannels(std::size_t count);
    bool add(const KNSampleBuffer& buffer);
    bool addToChannel(Channel& channel, std::span<const float> samples, double framesPerBucket);

    const std::shared_ptr<TLAudioExtractor> _extractor;
    const std::uint64_t _bucketsPerSecond;
    TLAtomicCancelationToken _cancelationToken;
    std::vector<Channel> _channels;
    std::atomic<std::size_t> _numberOfChannels = 0;
    std::atomic<std::size_t> _availableCount = 0;
    std::atomic<float> _maximum = 0;
    std::atomic<bool> _isFinished = false;
};
