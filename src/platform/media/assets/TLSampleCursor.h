#pragma once

#include "platform/runtime/KNTime.h"

#include <functional>
#include <optional>
#include <vector>

/// What the container tells about one frame.
struct TLSample {
    KNTime presentationTime;
    /// Decoding can start here.
    bool isKeyFrame = false;
    /// No other sample depends on it.
    bool isDroppable = false;
};

/// Gives neighbouring samples in the order of presentation, among them the last one at or before `time` and the one
/// after that, where these exist.
using TLSampleReader = std::function<std::vector<TLSample>(const KNTime& time)>;

/// A position among the samples of a track. It reads the file a run of samples at a time, without decoding.
class TLSampleCursor {
public:
    /// At the sample that is shown at `time`, or the first one. Nothing when there are no samples.
    static std::optional<TLSampleCursor> make(TLSampleReader reader, const KNTime& time);

    const TLSample& currentSample() const { return _run[_position]; }
    KNTime presentationTimeStamp() const { return currentSample().presentationTime; }

    /// Answers how far it got, which is less at either end of the track.
    std::int64_t stepInPresentationOrderByCount(std::int64_t count);

private:
    explicit TLSampleCursor(TLSampleReader reader) : _reader(std::move(reader)) {}

    bool moveTo(const KNTime& time);
    bool stepForward();
    bool stepBackward();

    TLSampleReader _reader;
    std::vector<TLSample> _run;
    std::size_t _position = 0;
};
