/*
 * Picks the packets that the range needs and shifts their times so that the range starts at zero.
 * Pictures wait in `_heldPackets` until it is known which of them is on show at the start, sound
 * begins a little early, and subtitles are clipped to the range. Whatever is kept leaves through
 * `copy`, in the order in which it came.
 */
#include "platform/media/export/private/CopiedTrack.h"

#include "platform/media/assets/TLURLAsset.h"

#include <algorithm>

namespace {

/// Compressed sound takes a few packets to come out right.
constexpr Microseconds soundRunUp = oneSecond / 10;

} // namespace

bool CopiedTrack::canCopyFrom(const TLAsset& asset, const MediaInfo& info) {
    return dynamic_cast<const TLURLAsset*>(&asset) && !info.isStreaming;
}

bool CopiedTrack::canCopy(const StreamInfo& stream) {
    constexpr AVCodecID codecs[] = {AV_CODEC_ID_H264,      AV_CODEC_ID_HEVC,      AV_CODEC_ID_MPEG4,
                                    AV_CODEC_ID_PRORES,    AV_CODEC_ID_MJPEG,     AV_CODEC_ID_AAC,
                                    AV_CODEC_ID_ALAC,      AV_CODEC_ID_MP3,       AV_CODEC_ID_AC3,
                                    AV_CODEC_ID_EAC3,      AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16BE,
                                    AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_S24BE, AV_CODEC_ID_MOV_TEXT};
    return std::ranges::count(codecs, stream.parameters->codec_id) > 0 && !stream.lacksPresentationTimes;
}

int CopiedTrack::take(Packet packet) {
    // Without a time, a packet cannot be compared with the range, so it counts as wanted once the
    // start has passed.
    if (packet.time() == AV_NOPTS_VALUE)
        return _hasPassedStart ? copy(std::move(packet)) : 0;
    if (_source.type() == AVMEDIA_TYPE_VIDEO)
        return takePicture(std::move(packet));

    _hasReachedEnd = _range.isOverAt(packet.time());
    if (_hasReachedEnd)
        return 0;
    if (_source.type() == AVMEDIA_TYPE_SUBTITLE)
        return takeSubtitle(std::move(packet));
    // With a start at 5 s, a packet from 4.88 s that lasts 23 ms ends after 4.9 s and is written,
    // at -0.12 s. From then on the flag stays set.
    _hasPassedStart |= packet.time() + packet.data->duration > _range.start - soundRunUp;
    return _hasPassedStart ? copy(std::move(packet)) : 0;
}

int CopiedTrack::takePicture(Packet packet) {
    // No picture is shown before it is decoded, so the time of decoding tells what cannot come any more.
    const bool hasDecodeTime = packet.data->dts != AV_NOPTS_VALUE;
    const bool mayOpen = !hasDecodeTime || _range.isNotAfterStart(packet.data->dts);
    // While decoding has not passed the start, a later packet may still hold the opening picture.
    // Holding also goes on until there is a key frame, since nothing before one can be decoded.
    if (!_hasPassedStart && (mayOpen || _heldPackets.empty())) {
        // With a start at 10 s and key frames at 8 s and 9.5 s, the second makes everything held
        // since the first needless.
        if (packet.isKeyFrame() && _range.isNotAfterStart(packet.time()))
            _heldPackets.clear();
        if (packet.isKeyFrame() || !_heldPackets.empty())
            _heldPackets.push_back(std::move(packet));
        return 0;
    }
    if (const int result = writeOpeningPictures(); result < 0)
        return result;

    // A picture beyond the end may be needed by one that is decoded after it and shown before it.
    // With an end at 20 s, one for 20.1 s is held, and one for 19.9 s then releases both in
    // decoding order. If none follows, it is never written.
    _hasReachedEnd = hasDecodeTime && _range.isOverAt(packet.data->dts);
    const bool isShown = !_range.isOverAt(packet.time());
    _heldPackets.push_back(std::move(packet));
    return isShown ? writeHeldPackets() : 0;
}

int CopiedTrack::takeSubtitle(Packet packet) {
    AVPacket& data = *packet.data;
    // For a range from 3 s, a subtitle from 2 s to 5 s becomes one from 3 s that lasts 2 s. One
    // from 1 s to 2 s gets a duration of -1 s and is dropped below.
    const Microseconds end = std::min(packet.time() + data.duration, _range.end);
    data.pts = data.dts = std::max(packet.time(), _range.start);
    data.duration = end - data.pts;
    // The muxer fills the pauses with empty subtitles of its own.
    constexpr int sizeWithoutText = 2;
    return data.size > sizeWithoutText && data.duration > frameTimeSlack ? copy(std::move(packet)) : 0;
}

/// The picture that is on show at the start may have come up earlier. Players would skip it, so it moves to the start.
int CopiedTrack::writeOpeningPictures() {
    // Opening happens once. `finish` gets past this only if decoding never passed the start, when
    // all the pictures are still held.
    if (std::exchange(_hasPassedStart, true))
        return 0;
    Packet* opening = nullptr;
    for (Packet& packet : _heldPackets)
        if (_range.isNotAfterStart(packet.time()) && (!opening || packet.time() > opening->time()))
            opening = &packet;
    // Of pictures at 9.8 s and 9.9 s and a start at 10 s, the second moves to 10 s. The decoding
    // time stays, so the order does too.
    if (opening)
        opening->data->pts = std::max(opening->time(), _range.start);
    return writeHeldPackets();
}

int CopiedTrack::writeHeldPackets() {
    // The list is emptied first, so no packet can be written twice, even after a failure.
    for (Packet& packet : std::exchange(_heldPackets, {}))
        if (const int result = copy(std::move(packet)); result < 0)
            return result;
    return 0;
}

int CopiedTrack::finish() {
    return writeOpeningPictures();
}

int CopiedTrack::copy(Packet packet) {
    for (std::int64_t* time : {&packet.data->pts, &packet.data->dts})
        if (*time != AV_NOPTS_VALUE)
            *time -= _range.start;
    return write(std::move(packet.data));
}
