/*
 * Joins clips end to end on one timeline. Opening visits each clip in turn to measure it, place it
 * after the ones before and collect the composition's streams. Later `seek` and `read` both go
 * through `enterClip`, which holds a single source open, and `read` steps to the next clip when
 * the current one runs out. `place` then turns the source's times and streams into the
 * composition's.
 */
#include "platform/media/private/CompositionDemuxer.h"

#include "platform/media/assets/TLMediaError.h"

#include <algorithm>

Demuxer::Opened CompositionDemuxer::open(const std::vector<TLComposition::Clip>& clips,
                                         std::shared_ptr<Interrupter> interrupter) {
    std::unique_ptr<CompositionDemuxer> demuxer(new CompositionDemuxer(std::move(interrupter)));
    demuxer->_info.isSeekable = true;
    demuxer->_info.duration = 0;
    // Stops at the first clip that fails, so `_error` remains the one that this clip left.
    const bool isWhole = std::ranges::all_of(clips, [&](const auto& clip) { return demuxer->append(clip); });
    return finishOpening(std::move(demuxer), isWhole ? 0 : AVERROR_INVALIDDATA);
}

// The source opened here serves only for its facts and closes on return; `enterClip` opens the
// clip again when its turn comes.
bool CompositionDemuxer::append(const TLComposition::Clip& clip) {
    const Opened opened = Demuxer::open(clip.url, _interrupter);
    _error = opened.error;
    if (!opened.demuxer || !opened.demuxer->info().isSeekable || !opened.demuxer->info().duration)
        return false;

    const MediaInfo& source = opened.demuxer->info();
    const bool hasRange = clip.timeRange.isValid();
    const Microseconds from = std::max<Microseconds>(hasRange ? toMicroseconds(clip.timeRange.start) : 0, 0);
    const Microseconds until = std::min(toMicroseconds(clip.timeRange.end(), endOfTime), *source.duration);
    // A range that is empty or starts past the source's end adds nothing, yet is no failure.
    if (until <= from)
        return true;

    const Microseconds start = *_info.duration;
    _info.duration = std::min(start + until - from, endOfTime);
    // Seconds 2 to 5 of a source, placed after 10 seconds, get start 10, end 13 and shift 8.
    _clips.push_back({clip.url, start, *_info.duration, start - from});
    for (const AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        // The first clip that has a type supplies the composition's stream of it, so there is at
        // most one video and one audio stream.
        if (const auto first = source.defaultStream(type); first && !_info.defaultStream(type)) {
            auto stream = std::make_shared<StreamInfo>(*first);
            stream->index = static_cast<int>(_info.streams.size());
            _info.streams.push_back(std::move(stream));
        }
    }
    return true;
}

std::optional<Microseconds> CompositionDemuxer::seek(Microseconds time) {
    std::size_t position = 0;
    // A time on the border of two clips belongs to the later one; a time past the whole stays in
    // the last.
    while (position + 1 < _clips.size() && _clips[position].end <= time + frameTimeSlack)
        ++position;
    // A key frame at the very end of the clip is not part of it.
    const PlacedClip& clip = _clips[position];
    return enterClip(position, std::max(clip.start, std::min(time, clip.end - 2 * frameTimeSlack)));
}

std::optional<Microseconds> CompositionDemuxer::enterClip(std::size_t position, Microseconds time) {
    const PlacedClip& clip = _clips[position];
    if (!_source || position != _position) {
        Opened opened = Demuxer::open(clip.url, _interrupter);
        _source = std::move(opened.demuxer);
        _error = std::move(opened.error);
        _position = position;
        _placedStreams.clear();
        if (!_source)
            return std::nullopt;
    }

    // Built anew on each entry, even into the same clip, so that a changed selection takes effect
    // and finished feeds start over.
    _feeds.clear();
    std::vector<int> sourceIndexes;
    for (const auto& stream : _info.streams) {
        if (const auto source = _source->info().defaultStream(stream->type()); source && isSelected(stream->index)) {
            _feeds.push_back({.sourceIndex = source->index, .index = stream->index});
            sourceIndexes.push_back(source->index);
        }
    }
    if (_feeds.empty())
        return clip.start;

    _source->selectStreams(std::move(sourceIndexes));
    const auto landing = _source->seek(time - clip.shift);
    if (!landing) {
        _error = _source->error() ? _source->error() : TLMakeMediaError(TLMediaErrorCode::DecodeFailed);
        return std::nullopt;
    }
    // The source may land on a key frame before the clip's start, which is outside the clip's
    // place.
    return std::max(*landing + clip.shift, clip.start);
}

Demuxer::Result CompositionDemuxer::read(Packet& packet) {
    const auto failure = [this] { return _interrupter->isInterrupted() ? Result::Interrupted : Result::Failed; };
    if (!_source && !enterClip(_position, _clips[_position].start))
        return failure();

    while (true) {
        // With no feeds this is true at once, so a clip without any selected stream is passed
        // over.
        const Result result = std::ranges::all_of(_feeds, &Feed::isFinished) ? Result::End : _source->read(packet);
        if (result == Result::Packet) {
            if (place(packet))
                return result;
        } else if (result != Result::End || _position + 1 == _clips.size()) {
            _error = _source->error();
            return result;
        } else if (!enterClip(_position + 1, _clips[_position + 1].start))
            return failure();
    }
}

/// Moves a packet of the open clip into the composition. False when it is not needed.
bool CompositionDemuxer::place(Packet& packet) {
    const PlacedClip& clip = _clips[_position];
    for (std::int64_t* time : {&packet.data->pts, &packet.data->dts})
        if (*time != AV_NOPTS_VALUE)
            *time += clip.shift;

    Feed& feed = *std::ranges::find(_feeds, packet.stream->index, &Feed::sourceIndex);
    // Judged by decoding time, since a picture shown after the end can come before one shown
    // within the clip.
    feed.isFinished |= packet.decodeTime() >= clip.end;
    if (feed.isFinished || !isSelected(feed.index))
        return false;

    // Packets of one source stream share one placed stream, also after a seek within the clip.
    auto& stream = _placedStreams[packet.stream];
    if (!stream) {
        auto placed = std::make_shared<StreamInfo>(*packet.stream);
        placed->index = feed.index;
        placed->validFrom = clip.start;
        placed->validUntil = clip.end;
        stream = std::move(placed);
    }
    packet.stream = stream;
    return true;
}
