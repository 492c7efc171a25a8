/*
 * Decodes packets, drops the frames outside the range and encodes the rest. `take` and `finish`
 * both drain the decoder through `takeDecodedFrames`, which hands each frame to the subclass until
 * the range is over. Sound goes straight to the encoder. Pictures run one frame late, since only
 * the next frame tells whether the last one is seen, and their packets run one late as well, so
 * that the last can be given its duration.
 */
#include "platform/media/export/private/EncodedTrack.h"

#include "platform/media/assets/TLVideoComposition.h"
#include "platform/media/private/PictureComposer.h"

#include <algorithm>

int EncodedTrack::take(Packet packet) {
    // Asked for every packet, since the stream may change on the way.
    if (!Decoder::canDecode(*packet.stream))
        return AVERROR_DECODER_NOT_FOUND;
    _decoder.send(std::move(packet));
    return takeDecodedFrames();
}

int EncodedTrack::finish() {
    // Ending the input makes the decoder give up the frames it still holds, which must be encoded
    // before the encoder is finished.
    _decoder.finish();
    const int result = takeDecodedFrames();
    return result < 0 ? result : finishEncoding();
}

int EncodedTrack::takeDecodedFrames() {
    // The first frame at or after the end sets the flag and is dropped. Nothing is received after
    // that, not even by `finish`.
    for (FrameHandle frame; !_hasReachedEnd && (frame = _decoder.receive());) {
        // NOLINTNEXTLINE(bugprone-use-after-move): the loop's condition gives `frame` a new picture before each use.
        _hasReachedEnd = _range.isOverAt(frame->pts);
        if (const int result = _hasReachedEnd ? 0 : takeFrame(std::move(frame)); result < 0)
            return result;
    }
    return 0;
}

// Sound

int EncodedAudioTrack::open() {
    const int result = _encoder.open({.sampleRate = _source.parameters->sample_rate,
                                      .channelCount = _source.parameters->ch_layout.nb_channels,
                                      .volume = _volume});
    return result < 0 ? result : addTrack(_encoder.stream());
}

/// The encoder drops what lies before zero, and the movie's duration cuts the last frame short.
int EncodedAudioTrack::takeFrame(FrameHandle frame) {
    frame->pts -= _range.start;
    return _encoder.encode(*frame);
}

// Pictures

EncodedVideoTrack::EncodedVideoTrack(const StreamInfo& source, ExportRange range, MovieWriter& writer,
                                     const ExportPreset& preset, std::shared_ptr<TLVideoComposition> composition)
    : EncodedTrack(source, range, writer), _preset(preset),
      _composition(composition ? std::move(composition) : PNMake<TLVideoComposition>(source.displaySize())) {}

int EncodedVideoTrack::open() {
    const auto [width, height] = _composition->renderSize();
    // An empty canvas must be refused before its sides are divided by.
    if (_composition->renderSize().isEmpty())
        return AVERROR(EINVAL);
    // A canvas of 4000 x 3000 with limits of 1920 and 1080 gives 0.48 and 0.36, so the file gets
    // 1440 x 1080. Comparing long with long and short with short makes it the same for a standing
    // picture.
    _scale = std::min({1.0, _preset.longSide / std::max(width, height), _preset.shortSide / std::min(width, height)});
    _decoder.hurryTo(_range.start);

    const int result = _encoder.open({.width = PNSaturate<int>(std::round(width * _scale)),
                                      .height = PNSaturate<int>(std::round(height * _scale)),
                                      .frameRate = _source.frameRate,
                                      .quality = _preset.quality,
                                      .colorSpace = _source.parameters->color_space});
    return result < 0 ? result : addTrack(_encoder.stream());
}

int EncodedVideoTrack::takeFrame(FrameHandle frame) {
    // With a start at 10 s and frames at 9.8, 9.9 and 10.2 s, the second replaces the first
    // unseen, and the third causes the second to be encoded.
    const bool isLatestSeen = _latestFrame && !_range.isNotAfterStart(frame->pts);
    const int result = isLatestSeen ? encodeLatestFrame(_latestFrame->pts) : 0;
    _latestFrame = std::move(frame);
    // Kept with its frame, because the decoder may have moved to another stream by the time the
    // frame is encoded.
    _latestStream = _decoder.stream();
    return result;
}

int EncodedVideoTrack::finishEncoding() {
    Microseconds end = _range.end;
    if (_latestFrame && !_hasReachedEnd)
        end = std::min(end, _latestFrame->pts + _latestFrame->pkt_duration);
    // `end` has to be known by now, since encoding overwrites the frame's time. A picture that was
    // over before the start is left out.
    int result = _latestFrame && end > _range.start ? encodeLatestFrame(_latestFrame->pts) : 0;
    // The encoder's remaining packets pass through `takeEncodedPacket`, which leaves the very last
    // in `_latestPacket`.
    if (result >= 0)
        result = _encoder.finish();
    if (result < 0 || !_latestPacket)
        return result;

    // At a variable rate, only the last packet can tell how long the track is: in both of its orders.
    _latestPacket->duration = end - _range.start - std::min(_latestPacket->pts, _latestPacket->dts + _reorderingDelay);
    return write(std::move(_latestPacket));
}

int EncodedVideoTrack::takeEncodedPacket(PacketHandle packet) {
    // Only the first packet finds the place empty, and its two times show how far decoding runs
    // ahead of showing.
    if (!_latestPacket)
        _reorderingDelay = packet->pts - packet->dts;
    // After the swap, `packet` is the previous one, or null the first time.
    std::swap(packet, _latestPacket);
    return packet ? write(std::move(packet)) : 0;
}

int EncodedVideoTrack::encodeLatestFrame(Microseconds time) {
    // A picture from before the start opens the file at zero: with a start at 10 s, 9.9 s becomes
    // 0 and 10.2 s becomes 0.2 s.
    const Microseconds timeInFile = _range.isNotAfterStart(time) ? 0 : time - _range.start;
    if (fillsCanvas(*_latestStream)) {
        _latestFrame->pts = timeInFile;
        return _encoder.encode(*_latestFrame);
    }

    // The composition is given the time in the source, the encoder the time in the file.
    _latestFrame->pts = std::max(time, _range.start);
    const DWBitmap canvas = composePicture(_converter, *_latestFrame, *_latestStream, *_composition, _scale);
    if (canvas.isEmpty())
        return AVERROR(EINVAL);
    const FrameHandle frame = makeFrame();
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = canvas.width();
    frame->height = canvas.height();
    // The frame only borrows these pixels, so `canvas` has to live until `encode` returns.
    frame->data[0] = canvas.pixels().data;
    frame->linesize[0] = canvas.pixels().bytesPerRow;
    frame->pts = timeInFile;
    return _encoder.encode(*frame);
}

/// Whether scaling is all that its pictures need, which the encoder does without leaving YUV.
bool EncodedVideoTrack::fillsCanvas(const StreamInfo& stream) const {
    return _composition->instructions().empty() && stream.quarterTurns == 0 &&
           stream.displaySize() == _composition->renderSize();
}
