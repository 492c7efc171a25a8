#pragma once

#include "platform/media/private/AssetSource.h"

/// The samples of a video stream, for its cursors. A container's own index lacks the times of presentation, so they
/// are read from the packets, a few seconds at a time. Any thread.
class SampleIndex {
public:
    SampleIndex(AssetSource source, int streamIndex) : _source(std::move(source)), _streamIndex(streamIndex) {}

    /// A `TLSampleReader`.
    std::vector<TLSample> samplesAround(const KNTime& time);

private:
    std::vector<TLSample> readRun(Microseconds time);

    const AssetSource _source;
    const int _streamIndex;
    /// Guards the two below.
    std::mutex _mutex;
    std::unique_ptr<Demuxer> _demuxer;
    std::vector<TLSample> _lastRun;
};
