#include "platform/media/private/FrameGrabber.h"

namespace {

/// Sound often lasts a little longer than the video, whose last picture then stands for the very end.
constexpr Microseconds graceAtEnd = oneSecond / 10;

} // namespace

FrameGrabber::FrameGrabber(std::unique_ptr<Demuxer> demuxer, Microseconds toleranceBefore, Microseconds toleranceAfter)
    : _demuxer(std::move(demuxer)), _toleranceBefore(toleranceBefore), _toleranceAfter(toleranceAfter) {
    const auto video = _demuxer->info().defaultStream(AVMEDIA_TYPE_VIDEO);
    _demuxer->selectStreams(video ? std::vector{video->index} : std::vector<int>());
}

const FrameGrabber::Picture* FrameGrabber::grab(Microseconds time) {
    if (!_demuxer->info().defaultStream(AVMEDIA_TYPE_VIDEO) || time + _toleranceAfter < 0)
        return nullptr;
    Microseconds target = time;
    const auto keyFrame = seekWithinTolerance(time, target);
    if (!keyFrame)
        return nullptr;

    if (target == *keyFrame)
        decodeKeyFrame();
    else
        decodeUpTo(*keyFrame, target);
    _keyFrame = keyFrame;

    if (!_current.frame)
        return nullptr;
    const Microseconds end = _current.frame->pts + _current.frame->pkt_duration;
    return _next.frame || time - _toleranceBefore <= end + graceAtEnd ? &_current : nullptr;
}

/// Answers the key frame to decode from, and moves `target` there if that is near enough and not just used.
std::optional<Microseconds> FrameGrabber::seekWithinTolerance(Microseconds time, Microseconds& target) {
    std::optional<Microseconds> keyFrame = _demuxer->seek(time);
    if (keyFrame && *keyFrame < time - _toleranceBefore && _toleranceAfter > 0 && _toleranceAfter < endOfTime) {
        // This lands on a later key frame within the tolerance, or on the same one again.
        keyFrame = _demuxer->seek(time + _toleranceAfter);
        if (keyFrame && *keyFrame > time && keyFrame == _keyFrame)
            keyFrame = _demuxer->seek(time);
    }
    if (keyFrame && *keyFrame >= time - _toleranceBefore && keyFrame != _keyFrame)
        target = *keyFrame;
    return keyFrame;
}

void FrameGrabber::decodeKeyFrame() {
    restart();
    for (Packet packet; !_current.frame && !_decoder.isDrained(); _current = receive()) {
        if (_demuxer->read(packet) != Demuxer::Result::Packet) {
            _decoder.finish();
            continue;
        }
        // A clip of a composition may start between key frames, which takes more than one packet.
        const bool isEnough = packet.isKeyFrame() && packet.time() >= packet.stream->validFrom;
        _decoder.send(std::move(packet));
        if (isEnough)
            _decoder.finish();
    }
}

void FrameGrabber::decodeUpTo(Microseconds keyFrame, Microseconds target) {
    const Microseconds limit = target + frameTimeSlack;
    if (keyFrame != _keyFrame || _sentCount == 0 || !_current.frame || _current.frame->pts > limit)
        restart();
    Packet packet;
    for (int skipped = 0; skipped < _sentCount; ++skipped)
        _demuxer->read(packet);

    _decoder.hurryTo(limit);
    while (true) {
        if (!_next.frame)
            _next = receive();
        if (_next.frame) {
            if (_current.frame && _next.frame->pts > limit)
                return;
            _current = std::move(_next);
        } else if (_decoder.isDrained())
            return;
        else if (const Demuxer::Result result = _demuxer->read(packet); result == Demuxer::Result::Packet) {
            _decoder.send(std::move(packet));
            ++_sentCount;
        } else if (result == Demuxer::Result::End)
            _decoder.finish();
        else
            return restart();
    }
}

void FrameGrabber::restart() {
    _decoder.flush();
    _current = {};
    _next = {};
    _sentCount = 0;
}

FrameGrabber::Picture FrameGrabber::receive() {
    FrameHandle frame = _decoder.receive();
    return {std::move(frame), _decoder.stream()};
}
