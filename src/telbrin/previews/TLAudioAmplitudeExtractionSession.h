#pragma once

#include "telbrin/previews/TLAudioExtractor.h"
#include "telbrin/utilities/TLAppendableData.h"

class TLAudioAmplitudeExtractionSessionHelper;

// Both notifications come from the session, on its worker's thread.

/// More buckets are available. Under the key is a `PNRange` of the last one only, not of all that are new.
inline constexpr std::string_view TLAudioAmplitudeSamplesDidBecomeAvailableNotification =
    "TLAudioAmplitudeSamplesDidBecomeAvailableNotification";
inline constexpr std::string_view TLAudioAmplitudeSamplesNewAvailableRangeKey =
    "TLAudioAmplitudeSamplesNewAvailableRangeKey";
/// Posted once, however the source ended.
inline constexpr std::string_view TLAudioAmplitudeExtractionSessionDidFinishExtractionNotification =
    "TLAudioAmplitudeExtractionSessionDidFinishExtractionNotification";

/// Cuts sound into buckets of equal length and keeps the peak of each, in the background. Any thread may read what
/// is there so far. Releasing the session stops the work without waiting for it.
///
/// The work starts at once, so after subscribing to a notification look at what has happened already.
class TLAudioAmplitudeExtractionSession : public PNObject {
    PN_OBJECT(TLAudioAmplitudeExtractionSession, PNObject);

public:
    /// Null without an extractor or with a rate of 0.
    static std::shared_ptr<TLAudioAmplitudeExtractionSession> make(std::shared_ptr<TLAudioExtractor> extractor,
                                                                   std::uint64_t numberOfAmplitudeSamplesPerSecond);
    /// The rate that gives about 20,000 buckets; 0 for a duration that has no such rate.
    static std::uint64_t numberOfAmplitudeSamplesPerSecondForPixelDisplayOfMediaWithDuration(const KNTime& duration);

    /// Use `make`.
    explicit TLAudioAmplitudeExtractionSession(std::shared_ptr<TLAudioAmplitudeExtractionSessionHelper> helper);
    ~TLAudioAmplitudeExtractionSession() override;

    const std::shared_ptr<TLAudioExtractor>& uncompressedAudioExtractor() const;
    std::uint64_t numberOfAmplitudeSamplesPerSecond() const;

    /// Starts at 0 and only grows.
    PNRange availableAmplitudeSampleIndexes() const;
    /// The peaks of those buckets for each channel, uncopied (see `TLAmplitudes`); no channels before the first sound.
    /// A range that is not available raises `PNRangeException`.
    std::vector<TLReadOnlyRangeOfAppendableData> amplitudeSamplesInRange(PNRange range) const;
    float maximumExtractedAmplitude() const;
    bool isExtractionFinished() const;

private:
    const std::shared_ptr<TLAudioAmplitudeExtractionSessionHelper> _helper;
};

/// One channel of `amplitudeSamplesInRange` as the floats that it holds. Valid while `samples` is.
inline std::span<const float> TLAmplitudes(const TLReadOnlyRangeOfAppendableData& samples) {
    return {reinterpret_cast<const float*>(samples.bytes().data()), samples.length() / sizeof(float)};
}
