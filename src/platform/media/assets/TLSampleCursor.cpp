#include "platform/media/assets/TLSampleCursor.h"

#include "platform/media/private/FFmpeg.h"

#include <algorithm>

std::optional<TLSampleCursor> TLSampleCursor::make(TLSampleReader reader, const KNTime& time) {
    TLSampleCursor cursor(std::move(reader));
    if (!cursor._reader || !cursor.moveTo(fromMicroseconds(toMicroseconds(time) + frameTimeSlack)))
        return std::nullopt;
    return cursor;
}

std::int64_t TLSampleCursor::stepInPresentationOrderByCount(std::int64_t count) {
    std::int64_t steps = 0;
    while (steps < count && stepForward())
        ++steps;
    while (steps > count && stepBackward())
        --steps;
    return steps;
}

bool TLSampleCursor::moveTo(const KNTime& time) {
    std::vector<TLSample> run = _reader(time);
    if (run.empty())
        return false;
    _run = std::move(run);
    const auto later = std::ranges::upper_bound(_run, time, {}, &TLSample::presentationTime);
    _position = std::max<std::ptrdiff_t>(later - _run.begin() - 1, 0);
    return true;
}

bool TLSampleCursor::stepForward() {
    if (_position + 1 == _run.size())
        moveTo(presentationTimeStamp());
    if (_position + 1 == _run.size())
        return false;
    ++_position;
    return true;
}

bool TLSampleCursor::stepBackward() {
    if (_position > 0) {
        --_position;
        return true;
    }
    const KNTime time = presentationTimeStamp();
    return moveTo(time - fromMicroseconds(1)) && presentationTimeStamp() < time;
}
