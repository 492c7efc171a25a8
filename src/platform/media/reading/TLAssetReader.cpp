/*
 * Decodes the chosen audio tracks and adds them up into buffers of floats. The first
 * `copyNextSampleBuffer` opens the asset and builds the `Mixer`, which later calls reuse. The
 * mixer reads packets until the tracks reach far enough, resamples them to one rate and channel
 * count, and queues them as runs at positions on a common time line. Each buffer is the sum of the
 * runs that overlap it. Cancelling works through an interrupter shared with the demuxer.
 */
#include "platform/media/reading/TLAssetReader.h"

#include "platform/media/private/Decoder.h"
#include "platform/media/private/Demuxer.h"
#include "platform/media/private/Resampler.h"

#include <algorithm>
#include <list>

namespace {

// About a third of a second at 48 kHz. The last buffer may be shorter.
constexpr std::int64_t framesPerBuffer = 16384;
/// Frames whose times are off by less than this follow each other without a gap.
constexpr Microseconds largestJitter = oneSecond / 50;
/// A track that lags further behind another is taken to be silent there.
constexpr Microseconds largestLag = 5 * oneSecond;

} // namespace

/// Adds up the decoded tracks. Positions count sample frames from the start of the range.
class TLAssetReader::Mixer {
public:
    Mixer(std::unique_ptr<Demuxer> demuxer, const std::vector<int>& trackIDs, int channelCount, KNTimeRange range)
        : _demuxer(std::move(demuxer)), _channelCount(channelCount) {
        std::vector<int> indexes;
        for (const auto& stream : _demuxer->info().streams) {
            if (stream->type() != AVMEDIA_TYPE_AUDIO || std::ranges::count(trackIDs, stream->trackID()) == 0)
                continue;
            // The first match in the demuxer's order sets the format, whatever the order of
            // `trackIDs`. It must be known before a resampler is made or a position is worked out.
            if (indexes.empty()) {
                _sampleRate = stream->parameters->sample_rate;
                _channelCount = channelCount ? channelCount : std::max(1, stream->parameters->ch_layout.nb_channels);
            }
            indexes.push_back(stream->index);
            _tracks.emplace_back(stream->index, _sampleRate, _channelCount);
        }

        const Microseconds duration = _demuxer->info().duration.value_or(endOfTime);
        // `positionOf` counts from `_start`, so this comes before the limit. For 2 s to 5 s of a
        // file that lasts 4 s, the limit at 48 kHz is 96,000 frames.
        _start = range.isValid() ? std::clamp<Microseconds>(toMicroseconds(range.start), 0, duration) : 0;
        _limit = positionOf(std::min(toMicroseconds(range.end(), endOfTime), duration));
        _demuxer->selectStreams(indexes);
        // Without tracks this must be true from the outset, because `completeUntil` needs at least
        // one.
        _isAtEnd = indexes.empty() || _limit <= 0;
        // Where seeking is impossible, reading from the start gets there too.
        if (!_isAtEnd)
            _demuxer->seek(_start);
    }

    std::optional<KNSampleBuffer> nextBuffer() {
        while (!_isAtEnd && completeUntil() < std::min(_position + framesPerBuffer, _limit))
            decodeNextPacket();
        // After the last packet the furthest track decides: its end cuts the final buffer short,
        // and then the count drops to 0.
        const std::int64_t count = std::min({framesPerBuffer, _limit - _position, furthestEnd() - _position});
        if (count <= 0)
            return std::nullopt;

        // The samples start as zeros, so whatever no run covers is silence.
        KNSampleBuffer buffer{double(_sampleRate), std::size_t(_channelCount),
                              std::vector<float>(count * _channelCount)};
        for (Track& track : _tracks)
            mixInto(buffer, track);
        _position += count;
        return buffer;
    }

    const std::shared_ptr<PNError>& error() const { return _demuxer->error(); }

private:
    struct Run {
        std::int64_t end() const { return position + frame->nb_samples; }

        FrameHandle frame;
        std::int64_t position = 0;
    };

    struct Track {
        Track(int index, int sampleRate, int channelCount)
            : index(index), resampler(AV_SAMPLE_FMT_FLTP, sampleRate, channelCount) {}

        int index;
        Decoder decoder;
        Resampler resampler;
        /// What is decoded and not yet given out.
        std::deque<Run> runs;
        // One past the last decoded frame. It stays valid when the runs before it are dropped.
        std::int64_t end = 0;
    };

    std::int64_t positionOf(Microseconds time) const { return av_rescale(time - _start, _sampleRate, oneSecond); }
    // `_start` cancels out, which leaves a plain length: 20 ms at 48 kHz is 960 frames.
    std::int64_t lengthOf(Microseconds duration) const { return positionOf(_start + duration); }

    std::int64_t furthestEnd() const {
        return _tracks.empty() ? 0 : std::ranges::max_element(_tracks, {}, &Track::end)->end;
    }

    std::int64_t completeUntil() const {
        // With ends at 480,000 and 96,000 at 48 kHz, the lag of 240,000 frames makes the sound
        // complete until 240,000. Without that bound, a track that ends early would have the rest
        // of the file decoded into memory before the next buffer.
        return std::max(std::ranges::min_element(_tracks, {}, &Track::end)->end, furthestEnd() - lengthOf(largestLag));
    }

    void decodeNextPacket() {
        Packet packet;
        // A failure ends reading just as the end of the file does; what was decoded is still given
        // out, and `error` tells the two apart.
        _isAtEnd = _demuxer->read(packet) != Demuxer::Result::Packet;
        // Copied now, since sending the packet below empties it.
        const int index = _isAtEnd ? -1 : packet.stream->index;
        for (Track& track : _tracks) {
            if (_isAtEnd)
                track.decoder.finish();
            else if (track.index == index)
                track.decoder.send(std::exchange(packet, {}));
            while (const FrameHandle frame = track.decoder.receive())
                append(track, track.resampler.convert(frame.get()));
            if (_isAtEnd)
                append(track, track.resampler.convert(nullptr));
        }
    }

    void append(Track& track, FrameHandle frame) const {
        if (!frame)
            return;
        std::int64_t position = frame->pts == AV_NOPTS_VALUE ? track.end : positionOf(frame->pts);
        // Small gaps and all overlaps are closed, so the runs of a track never overlap. With an
        // end of 48,000 at 48 kHz, a frame at 48,500 moves to 48,000, while one at 49,000 stays
        // and leaves silence before it. The first run keeps its place, which may lie before the
        // start of the range.
        if (!track.runs.empty() && position < track.end + lengthOf(largestJitter))
            position = track.end;
        track.end = track.runs.emplace_back(Run{std::move(frame), position}).end();
    }

    void mixInto(KNSampleBuffer& buffer, Track& track) const {
        const auto length = static_cast<std::int64_t>(buffer.frameCount());
        for (const Run& run : track.runs) {
            // Only the overlap counts: for a buffer from 16,384, a run from 16,000 to 17,024 skips
            // 384 frames and adds 640. Without an overlap the count is not positive and the run is
            // passed over.
            const std::int64_t from = std::max(run.position, _position);
            const std::int64_t count = std::min(run.end(), _position + length) - from;
            for (int channel = 0; channel < _channelCount && count > 0; ++channel) {
                const float* source =
                    reinterpret_cast<float*>(run.frame->extended_data[channel]) + (from - run.position);
                float* target = buffer.samples.data() + channel * length + (from - _position);
                std::transform(source, source + count, target, target, std::plus());
            }
        }
        // The last run stays even when used up, because `append` takes an empty queue to mean that
        // the track has had no sound yet.
        while (track.runs.size() > 1 && track.runs.front().end() <= _position + length)
            track.runs.pop_front();
    }

    std::unique_ptr<Demuxer> _demuxer;
    std::list<Track> _tracks;
    int _sampleRate = 1;
    int _channelCount;
    Microseconds _start = 0;
    std::int64_t _position = 0;
    std::int64_t _limit = 0;
    bool _isAtEnd = false;
};

TLAssetReader::TLAssetReader(std::shared_ptr<TLAsset> asset, const TLAssetTracks& audioTracks, std::size_t channelCount,
                             KNTimeRange timeRange)
    : _asset(std::move(asset)), _channelCount(channelCount), _timeRange(timeRange),
      _interrupter(std::make_shared<Interrupter>()) {
    // The demuxer opens the asset for itself, so tracks are matched by their IDs.
    for (const auto& track : audioTracks)
        _trackIDs.push_back(track->trackID());
}

TLAssetReader::~TLAssetReader() = default;

std::optional<KNSampleBuffer> TLAssetReader::copyNextSampleBuffer() {
    // An error is final: later calls do not try again.
    if (_interrupter->isInterrupted() || _error || !_asset || _trackIDs.empty())
        return std::nullopt;
    if (!_mixer) {
        auto [demuxer, error] = Demuxer::open(*_asset, _interrupter);
        _error = std::move(error);
        if (!demuxer)
            return std::nullopt;
        _mixer = std::make_unique<Mixer>(std::move(demuxer), _trackIDs, static_cast<int>(_channelCount), _timeRange);
    }
    auto buffer = _mixer->nextBuffer();
    if (!buffer)
        _error = _mixer->error();
    return buffer;
}

void TLAssetReader::cancelReading() {
    // Touches nothing but the interrupter, so it can run while the worker is inside a read.
    _interrupter->interrupt();
}
