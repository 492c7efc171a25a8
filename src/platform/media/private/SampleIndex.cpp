/*
 * Answers a run of a stream's samples around a time, from the last run if the time lies within it
 * and otherwise by reading packets, with one mutex around the demuxer and the run that are kept.
 */
#include "platform/media/private/SampleIndex.h"

#include <algorithm>

namespace {

constexpr Microseconds runLength = 5 * oneSecond;

} // namespace

std::vector<TLSample> SampleIndex::samplesAround(const KNTime& time) {
    std::lock_guard lock(_mutex);
    // The time of the last sample itself reads anew, since the run holds nothing after it.
    if (_lastRun.empty() || time < _lastRun.front().presentationTime || time >= _lastRun.back().presentationTime)
        _lastRun = readRun(toMicroseconds(time));
    return _lastRun;
}

std::vector<TLSample> SampleIndex::readRun(Microseconds time) {
    if (!_demuxer)
        _demuxer = _source.open(std::make_shared<Interrupter>()).demuxer;
    if (!_demuxer)
        return {};
    _demuxer->selectStreams({_streamIndex});
    if (!_demuxer->seek(time - frameTimeSlack))
        return {};

    // Nothing is shown before it is decoded, so the run has no gaps up to the time of decoding that reading reached.
    Microseconds completeUntil = endOfTime;
    Microseconds firstAfter = endOfTime;
    std::vector<TLSample> run;
    for (Packet packet; completeUntil == endOfTime && _demuxer->read(packet) == Demuxer::Result::Packet;) {
        const StreamInfo& stream = *packet.stream;
        if (packet.time() < stream.validFrom - frameTimeSlack || packet.time() >= stream.validUntil - frameTimeSlack)
            continue;
        // Media that was cut between key frames can still be decoded from its first picture.
        const bool isFirst = packet.time() <= stream.validFrom + frameTimeSlack;
        run.push_back({.presentationTime = fromMicroseconds(std::max(packet.time(), stream.validFrom)),
                       .isKeyFrame = packet.isKeyFrame() || isFirst,
                       .isDroppable = (packet.data->flags & AV_PKT_FLAG_DISPOSABLE) != 0});
        if (packet.time() > time)
            firstAfter = std::min(firstAfter, packet.time());
        // Waits for a sample after `time` as well as for the run's length: with samples at 0 and
        // 20 seconds, a `time` of 10 reads on until decoding reaches 20.
        if (packet.decodeTime() >= std::max(firstAfter, time + runLength))
            completeUntil = packet.decodeTime();
    }
    // Past that time samples may be missing: with decoding at 15.00, one shown at 15.12 may have
    // others before it that were not read. If the packets ran out first, nothing is dropped.
    std::erase_if(run, [&](const TLSample& sample) { return sample.presentationTime.value > completeUntil; });
    // Packets come in the order of decoding, but `samplesAround` takes the first and last sample
    // as the run's bounds.
    std::ranges::sort(run, {}, [](const TLSample& sample) { return sample.presentationTime.value; });
    return run;
}
