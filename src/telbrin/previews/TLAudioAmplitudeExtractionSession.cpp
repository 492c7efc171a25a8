/*
 * Starts the extraction on a low-priority global queue and answers queries from the helper that
 * the worker fills. The queued block and the session share ownership of the helper, so whichever
 * ends first leaves the other with a valid object.
 */
#include "telbrin/previews/TLAudioAmplitudeExtractionSession.h"

#include "platform/runtime/PNQueue.h"
#include "telbrin/previews/TLAudioAmplitudeExtractionSessionHelper.h"

#include <cmath>

std::shared_ptr<TLAudioAmplitudeExtractionSession>
TLAudioAmplitudeExtractionSession::make(std::shared_ptr<TLAudioExtractor> extractor,
                                        std::uint64_t numberOfAmplitudeSamplesPerSecond) {
    if (!extractor || numberOfAmplitudeSamplesPerSecond == 0)
        return nullptr;
    auto helper = std::make_shared<TLAudioAmplitudeExtractionSessionHelper>(std::move(extractor),
                                                                            numberOfAmplitudeSamplesPerSecond);
    auto session = PNMake<Self>(helper);
    // The block holds the session only weakly. A strong reference would keep the session alive
    // until the sound ends, and the destructor, which stops the work, could not run before that.
    PNQueue::global(PNQueue::Priority::Low).async([helper, owner = std::weak_ptr(session)] { helper->run(owner); });
    return session;
}

std::uint64_t TLAudioAmplitudeExtractionSession::numberOfAmplitudeSamplesPerSecondForPixelDisplayOfMediaWithDuration(
    const KNTime& duration) {
    constexpr double bucketCount = 20000;
    // An hour gives 20000 / 3600 = 5.6, rounded up to 6 a second and so 21,600 buckets.
    const double rate = std::ceil(bucketCount / duration.seconds());
    // A duration of zero divides to infinity and one of a few microseconds exceeds the limit; both
    // give 0, as does NaN, which fails the comparisons. `make` answers null for that 0.
    return rate > 0 && rate <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::uint64_t>(rate) : 0;
}

TLAudioAmplitudeExtractionSession::TLAudioAmplitudeExtractionSession(
    std::shared_ptr<TLAudioAmplitudeExtractionSessionHelper> helper)
    : _helper(std::move(helper)) {}

TLAudioAmplitudeExtractionSession::~TLAudioAmplitudeExtractionSession() {
    _helper->invalidate();
}

const std::shared_ptr<TLAudioExtractor>& TLAudioAmplitudeExtractionSession::uncompressedAudioExtractor() const {
    return _helper->extractor();
}

std::uint64_t TLAudioAmplitudeExtractionSession::numberOfAmplitudeSamplesPerSecond() const {
    return _helper->bucketsPerSecond();
}

PNRange TLAudioAmplitudeExtractionSession::availableAmplitudeSampleIndexes() const {
    return {0, _helper->availableCount()};
}

std::vector<TLReadOnlyRangeOfAppendableData>
TLAudioAmplitudeExtractionSession::amplitudeSamplesInRange(PNRange range) const {
    return _helper->peaksInRange(range);
}

float TLAudioAmplitudeExtractionSession::maximumExtractedAmplitude() const {
    return _helper->maximum();
}

bool TLAudioAmplitudeExtractionSession::isExtractionFinished() const {
    return _helper->isFinished();
}
