/*
 * Merges the packets of one or more HLS renditions, each with a segment list of its own, in decode
 * order. Opening takes the variant of highest bandwidth as `_main` and adds the sound tracks of
 * its group. Reading hands out what the last key frame search holds, then the earliest packet
 * among the renditions with a selected stream. Seeking closes the renditions, reopens the needed
 * ones at a segment and searches from there for a key frame, stepping back a segment at a time
 * until one fits.
 */
#include "platform/media/private/HLSDemuxer.h"

#include <algorithm>

Demuxer::Opened HLSDemuxer::open(ByteSource playlist, std::shared_ptr<Interrupter> interrupter) {
    std::unique_ptr<HLSDemuxer> demuxer(new HLSDemuxer(std::move(interrupter)));
    const int result = demuxer->start(std::move(playlist));
    return finishOpening(std::move(demuxer), result);
}

int HLSDemuxer::start(ByteSource playlistBytes) {
    std::string text;
    if (const int result = playlistBytes.readAll(text); result < 0)
        return result;
    const PNURL location = playlistBytes.location();
    // Only a playlist that is itself a local file gets the reach that includes local files.
    const Reach reach = location.isFileURL() ? Reach::LocalAndRemote : Reach::RemoteOnly;
    HLSPlaylist playlist = HLSPlaylist::parse(text, location);

    // A list without variants is the media playlist itself and stands in as the sole variant. Of
    // equal bandwidths the first listed wins.
    const bool isMaster = !playlist.variants.empty();
    const auto variant = isMaster ? std::ranges::max(playlist.variants, {}, &HLSPlaylist::Variant::bandwidth)
                                  : HLSPlaylist::Variant{.url = location};
    // Moved out now, because `adopt` below takes over the rest of the playlist.
    auto alternatives = std::move(playlist.alternativeAudio);
    std::erase_if(alternatives, [&](const auto& audio) { return audio.group != variant.audioGroup; });

    // A `std::list` keeps its elements in place, so this pointer stays valid as alternatives are
    // added.
    _main = &_renditions.emplace_back(variant.url, reach, *_interrupter, _origins);
    HLSSegmentList& segments = _main->segments();
    if (const int result = isMaster ? segments.load() : segments.adopt(std::move(playlist), location); result < 0)
        return result;
    if (segments.isProtected())
        return AVERROR(EPERM);

    _info.isStreaming = true;
    _info.segmentDuration = segments.targetDuration();
    _info.isSeekable = true;
    _info.isLive = !segments.isEnded();
    if (!_info.isLive)
        _info.duration = segments.end();
    if (const int result = openRendition(*_main, _info.isLive ? segments.safeEnd() : 0); result < 0)
        return result;

    if (auto video = _main->describeStream(AVMEDIA_TYPE_VIDEO))
        addStream(*_main, std::move(*video));
    if (auto audio = _main->describeStream(AVMEDIA_TYPE_AUDIO); audio && alternatives.empty())
        addStream(*_main, std::move(*audio));
    const int result = addAlternativeAudio(alternatives, reach);
    // Has to follow the alternatives, since one without an address of its own adds its stream to
    // `_main`.
    _main->connectStreams();
    return result;
}

/// Only the default alternative is fetched now. Until another one plays, its codec is taken to be the same.
int HLSDemuxer::addAlternativeAudio(const std::vector<HLSPlaylist::AlternativeAudio>& alternatives, Reach reach) {
    if (alternatives.empty())
        return 0;
    std::vector<HLSRendition*> renditions;
    renditions.reserve(alternatives.size());
    for (const auto& audio : alternatives)
        renditions.push_back(
            audio.url.isEmpty() ? _main : &_renditions.emplace_back(audio.url, reach, *_interrupter, _origins));

    const auto marked = std::ranges::find_if(alternatives, &HLSPlaylist::AlternativeAudio::isDefault);
    HLSRendition& chosen = *renditions[marked == alternatives.end() ? 0 : marked - alternatives.begin()];
    if (!chosen.isOpen())
        if (const int result = openRendition(chosen, _info.isLive ? _main->segments().safeEnd() : 0); result < 0)
            return result;
    auto stream = chosen.describeStream(AVMEDIA_TYPE_AUDIO);
    // Sound that cannot be described is left out, and opening still succeeds.
    if (!stream)
        return 0;

    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        stream->title = alternatives[i].name;
        stream->language = alternatives[i].language;
        stream->disposition = (renditions[i] == &chosen ? AV_DISPOSITION_DEFAULT : 0) |
                              (alternatives[i].describesVideo ? AV_DISPOSITION_VISUAL_IMPAIRED : 0);
        // Two alternatives without an address both stand for `_main`, which gets just one sound
        // stream, named after the first of them.
        if (!renditions[i]->providedIndexes().contains(AVMEDIA_TYPE_AUDIO))
            addStream(*renditions[i], *stream);
    }
    chosen.connectStreams();
    return 0;
}

// The index is the place in `_info.streams`. The rendition is told it too, so that `isNeeded` can
// check it against the selection.
void HLSDemuxer::addStream(HLSRendition& rendition, StreamInfo stream) {
    stream.index = static_cast<int>(_info.streams.size());
    rendition.provide(stream.type(), stream.index);
    _info.streams.push_back(std::make_shared<StreamInfo>(std::move(stream)));
}

bool HLSDemuxer::isNeeded(const HLSRendition& rendition) const {
    return std::ranges::any_of(rendition.providedIndexes(), [this](auto entry) { return isSelected(entry.second); });
}

int HLSDemuxer::openRendition(HLSRendition& rendition, Microseconds time) {
    HLSSegmentList& segments = rendition.segments();
    if (!segments.isLoaded()) {
        if (const int result = segments.load(); result < 0)
            return result;
        // Live lists may begin at different moments, so a newly loaded one is lined up by its end:
        // if the main list ends at 40 s and this one at 36 s, its segments move on by 4 s.
        if (_info.isLive)
            segments.moveBy(_main->segments().end() - segments.end());
    } else if (const int result = segments.refresh(); result < 0)
        return result;
    // The segments of separate sound lie only roughly where those of the picture do, so it starts one earlier.
    return rendition.openAt(segments.segmentAtTime(time).sequenceNumber - (&rendition != _main));
}

// Packets read ahead by a seek come first. The selection may have changed since then, so it is
// checked again here.
Demuxer::Result HLSDemuxer::read(Packet& packet) {
    while (_search.take(packet))
        if (isSelected(packet.stream->index))
            return Result::Packet;
    return readFromRenditions(packet);
}

Demuxer::Result HLSDemuxer::readFromRenditions(Packet& packet) {
    do {
        HLSRendition* earliest = nullptr;
        for (HLSRendition& rendition : _renditions) {
            const int result = rendition.isOpen() && isNeeded(rendition) ? rendition.peek() : AVERROR_EOF;
            // The end of one rendition lets the others play on, while any other error ends the
            // reading for all of them.
            if (result == AVERROR_EOF)
                continue;
            if (result < 0)
                return endWith(result);
            // At equal times the rendition listed first wins, which puts `_main` before separate
            // sound.
            if (!earliest || rendition.next().decodeTime() < earliest->next().decodeTime())
                earliest = &rendition;
        }
        if (!earliest)
            return _error ? Result::Failed : endWith(AVERROR_EOF);
        packet = std::move(earliest->next());
    } while (!isSelected(packet.stream->index));
    return Result::Packet;
}

std::optional<Microseconds> HLSDemuxer::seek(Microseconds time) {
    _search.clear();
    // Forgets an earlier failure, which would otherwise make the check after the search give up.
    _error = nullptr;
    refresh();
    const StreamInfo* stream = leadingStream();
    if (!stream)
        return std::nullopt;

    const HLSSegmentList& segments = _main->segments();
    const Microseconds limit = KeyFrameSearch::latestStart(*stream, std::clamp(time, segments.start(), segments.end()));
    // Goes around `read`, which would take packets back out of the very search that is collecting
    // them.
    const auto reader = [this](Packet& packet) { return readFromRenditions(packet); };
    // A playlist's durations are rounded, and a segment need not start with a key frame.
    for (Microseconds from = limit;; from = segments.segmentAtTime(from).start - 1) {
        for (HLSRendition& rendition : _renditions) {
            rendition.close();
            if (const int result = isNeeded(rendition) ? openRendition(rendition, from) : 0; result < 0) {
                endWith(result);
                return std::nullopt;
            }
        }
        // With segments starting at 0, 6 and 12 s and a limit of 14 s, the tries open at 14 s,
        // just before 12 s and just before 6 s, which is the first segment. Asked after the
        // opening, as that may refresh the list.
        const bool isFirstSegment = segments.segmentAtTime(from).start == segments.start();
        const auto found = _search.find(reader, *stream, limit, false);
        if (_interrupter->isInterrupted() || _error)
            return std::nullopt;
        // In the first segment there is nothing earlier to try, so its result stands, even if it
        // is past the limit or empty.
        if ((found && *found <= limit) || isFirstSegment)
            return found;
    }
}

std::optional<double> HLSDemuxer::refresh() {
    HLSSegmentList& segments = _main->segments();
    segments.refresh();
    // An ended list needs no further refresh. The lists of other renditions are refreshed when
    // `openRendition` opens them.
    return segments.isEnded() ? std::nullopt : std::optional(segments.secondsUntilRefresh());
}
