/*
 * Decodes subtitle packets into timed cues and answers which text is due at a given time. `add`
 * opens a decoder when the stream changes, strips each decoded event to plain words and inserts it
 * into a map sorted by start time. `textAt` relies on that order. The map is bounded, and cues
 * that are read again are recognised by start and text.
 */
#include "platform/media/playback/private/SubtitleTrack.h"

#include <algorithm>
#include <utility>

namespace {

/// How long a cue that names no end stays.
constexpr Microseconds defaultCueDuration = 5 * oneSecond;
constexpr std::size_t mostCues = 512;
constexpr int fieldsBeforeText = 8;

} // namespace

void SubtitleTrack::add(const Packet& packet) {
    AVSubtitle subtitle{};
    int hasSubtitle = 0;
    if (packet.time() == AV_NOPTS_VALUE || !openCodec(packet.stream) ||
        avcodec_decode_subtitle2(_codec.get(), &subtitle, &hasSubtitle, packet.data.get()) < 0 || !hasSubtitle)
        return;

    const Microseconds duration = packet.data->duration > 0 ? packet.data->duration : defaultCueDuration;
    // A cue is cut to the span in which its stream is valid, here at the end and below at the
    // start.
    const Microseconds end = std::min(packet.time() + duration, packet.stream->validUntil);
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        if (const char* event = subtitle.rects[i]->ass)
            insert(std::max(packet.time(), packet.stream->validFrom), {end, plainText(event)});
    }
    avsubtitle_free(&subtitle);
}

void SubtitleTrack::insert(Microseconds start, Cue cue) {
    const auto [first, last] = _cues.equal_range(start);
    // Reading the same stretch again after a seek brings the same cues, which would otherwise show
    // twice.
    if (cue.text.empty() || std::any_of(first, last, [&](const auto& known) { return known.second.text == cue.text; }))
        return;
    _cues.emplace(start, std::move(cue));

    if (_cues.size() > mostCues) {
        const auto earliest = _cues.begin();
        const auto latest = std::prev(_cues.end());
        // The end further from the new cue gives way: with cues from 10 s to 100 s and a new one
        // at 80 s, 70 > 20 drops the earliest.
        _cues.erase(start - earliest->first > latest->first - start ? earliest : latest);
    }
}

std::string SubtitleTrack::textAt(Microseconds time) const {
    std::string text;
    for (const auto& [start, cue] : _cues) {
        if (start > time)
            break;
        if (time < cue.end)
            text += (text.empty() ? "" : "\n") + cue.text;
    }
    return text;
}

std::string SubtitleTrack::plainText(std::string_view event) {
    // Without a comma, `find` gives `npos`, and adding 1 wraps to 0, so nothing is removed.
    for (int field = 0; field < fieldsBeforeText; ++field)
        event.remove_prefix(event.find(',') + 1);

    std::string text;
    for (std::size_t i = 0; i < event.size(); ++i) {
        const char next = i + 1 < event.size() ? event[i + 1] : '\0';
        // A brace that is never closed is kept as text.
        if (event[i] == '{' && event.find('}', i) != std::string_view::npos) {
            i = event.find('}', i);
        } else if (event[i] == '\\' && std::string_view("Nnh{}\\").find(next) != std::string_view::npos) {
            text += next == 'N' || next == 'n' ? '\n' : next == 'h' ? ' ' : next;
            ++i;
        } else if (event[i] != '\r') {
            text += event[i];
        }
    }
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

bool SubtitleTrack::openCodec(const std::shared_ptr<const StreamInfo>& stream) {
    // A stream whose decoder failed to open is remembered too, so its later packets are turned
    // down without another attempt.
    if (std::exchange(_stream, stream) == stream)
        return _codec != nullptr;

    const AVCodec* codec = avcodec_find_decoder(stream->parameters->codec_id);
    _codec.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!_codec)
        return false;
    _codec->pkt_timebase = microsecondTimeBase;
    if (avcodec_parameters_to_context(_codec.get(), stream->parameters.get()) < 0 ||
        avcodec_open2(_codec.get(), codec, nullptr) < 0)
        _codec.reset();
    return _codec != nullptr;
}
