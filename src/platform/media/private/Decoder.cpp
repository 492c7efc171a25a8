/*
 * Packets wait in a queue until `receive` runs a loop that pulls frames from the codec and feeds
 * it when it asks for more. When the packet at the front belongs to another stream, the old codec
 * is drained before the new one is opened, so one clip's frames come out ahead of the next one's.
 * A decoded frame is first given a time and a duration, then cut to the valid range of its stream.
 * `flush` clears the queue and the flags but keeps the codec open.
 */
#include "platform/media/private/Decoder.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

/// Each thread holds pictures of its own, so there are only as many as the stream needs to keep ahead.
int threadCountFor(const StreamInfo& stream) {
    // H.264 of 1920 by 1080 at 60 frames a second gives 124,416,000 / 33,423,360 = 3.7, so 4
    // threads. Another codec counts double and gets 8, if there are that many cores.
    constexpr double pixelRatePerThread = 1920 * 1088 * 16;
    if (stream.type() != AVMEDIA_TYPE_VIDEO)
        return 1;
    const double effort = stream.parameters->codec_id == AV_CODEC_ID_H264 ? 1 : 2;
    const double pixelRate =
        1.0 * stream.parameters->width * stream.parameters->height * std::clamp(stream.frameRate, 24.0, 120.0);
    // The standard lets `hardware_concurrency` answer 0 when it does not know; the lower limit
    // keeps the bounds of the next clamp in order.
    const double coreCount = std::clamp(std::thread::hardware_concurrency(), 1U, 16U);
    return static_cast<int>(std::clamp(std::ceil(effort * pixelRate / pixelRatePerThread), 1.0, coreCount));
}

Microseconds durationOfSamples(std::int64_t count, const AVFrame& frame) {
    return av_rescale(count, oneSecond, frame.sample_rate);
}

int samplesInDuration(Microseconds duration, const AVFrame& frame) {
    const Microseconds limited = std::clamp<Microseconds>(duration, 0, frame.pkt_duration);
    // Rounding works in favour of whole frames: 1024 samples at 48,000 Hz last 21,333
    // microseconds, which come back as 1024 samples. The minimum keeps the count within the frame.
    return static_cast<int>(
        std::min<std::int64_t>(av_rescale(limited, frame.sample_rate, oneSecond), frame.nb_samples));
}

void dropFirstSamples(AVFrame& frame, int count) {
    // The count is lowered first because it is then the number of samples to move to the front.
    // `pts` moves on by the time of those dropped, so the remaining sound keeps its place.
    frame.nb_samples -= count;
    av_samples_copy(frame.extended_data, frame.extended_data, 0, count, frame.nb_samples, frame.ch_layout.nb_channels,
                    static_cast<AVSampleFormat>(frame.format));
    frame.pts += durationOfSamples(count, frame);
}

} // namespace

bool Decoder::canDecode(const StreamInfo& stream) {
    return avcodec_find_decoder(stream.parameters->codec_id);
}

void Decoder::send(Packet packet) {
    // To FFmpeg an empty packet is the end of the stream.
    if (packet.data->size > 0)
        _packets.push_back(std::move(packet));
}

void Decoder::finish() {
    _isFinishing = true;
}

void Decoder::flush() {
    _packets.clear();
    if (_codec)
        avcodec_flush_buffers(_codec.get());
    // No ordinary time is this early, so `maySkip` spares nothing until the next `hurryTo`.
    _hurryUntil = -endOfTime;
    _nearestPicture = -endOfTime;
    _isFinishing = false;
    _isDrained = false;
}

// A codec that has reached its end takes no packets until it is flushed or replaced. The packet at
// the front then decides: one of another stream opens a codec, one of the same stream flushes the
// present one, and without a codec it is dropped.
FrameHandle Decoder::receive() {
    FrameHandle frame = makeFrame();
    while (!_isDrained) {
        // Without a codec the loop acts as if one had ended, which leads it to open the next
        // stream or to discard packets that cannot be decoded.
        const int result = _codec ? avcodec_receive_frame(_codec.get(), frame.get()) : AVERROR_EOF;
        if (result >= 0) {
            stamp(*frame);
            if (trimToValidRange(*frame))
                return frame;
        } else if (result != AVERROR_EOF) {
            // Only a codec that wants data when there is none ends the loop. After any other error
            // the loop asks again, so damaged data does not stop the frames behind it.
            if (!feedCodec() && result == AVERROR(EAGAIN))
                break;
        } else if (_packets.empty()) {
            // Before `finish`, an empty queue only means that more packets are needed, so the
            // decoder must not count as drained.
            _isDrained = _isFinishing;
            break;
        } else if (_packets.front().stream != _stream)
            openCodec(_packets.front().stream);
        else if (_codec)
            avcodec_flush_buffers(_codec.get());
        else
            _packets.pop_front();
    }
    return nullptr;
}

/// Gives the codec its next packet, or tells it that its stream has ended. False when there is nothing to say.
bool Decoder::feedCodec() {
    if (_packets.empty() && !_isFinishing)
        return false;
    // A null packet starts the draining: the codec gives up the frames it holds back, then reports
    // its end.
    if (_packets.empty() || _packets.front().stream != _stream) {
        avcodec_send_packet(_codec.get(), nullptr);
        return true;
    }
    _codec->skip_frame = maySkip(_packets.front()) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    // A packet that the codec has no room for stays in the queue. Any other result removes it,
    // even a failure, or a damaged packet would be sent forever.
    if (avcodec_send_packet(_codec.get(), _packets.front().data.get()) != AVERROR(EAGAIN))
        _packets.pop_front();
    return true;
}

/// Durations cannot be trusted at a variable rate, so a picture is spared only once a nearer one has been seen.
bool Decoder::maySkip(const Packet& packet) {
    const Microseconds time = packet.data->pts;
    // A picture past the valid end would be trimmed away later, so it must not become the nearest
    // one and cause the last visible picture to be skipped.
    if (_stream->type() != AVMEDIA_TYPE_VIDEO || time == AV_NOPTS_VALUE || time > _hurryUntil ||
        time >= _stream->validUntil - frameTimeSlack)
        return false;
    // With a target of 130,000 and packets at 0, 120,000, 40,000 and 80,000 in decoding order, the
    // second becomes the nearest, so the last two may be skipped. The codec still decodes those
    // that others refer to.
    _nearestPicture = std::max(_nearestPicture, time);
    return time < _nearestPicture;
}

void Decoder::openCodec(std::shared_ptr<const StreamInfo> stream) {
    // The stream is kept even if its codec fails to open, so that `receive` drops its packets
    // instead of trying to open it for each.
    _stream = std::move(stream);
    const AVCodec* codec = avcodec_find_decoder(_stream->parameters->codec_id);
    _codec.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!_codec)
        return;
    _codec->pkt_timebase = microsecondTimeBase;
    _codec->thread_count = _threadCount > 0 ? _threadCount : threadCountFor(*_stream);
    if (avcodec_parameters_to_context(_codec.get(), _stream->parameters.get()) < 0 ||
        avcodec_open2(_codec.get(), codec, nullptr) < 0)
        _codec.reset();
}

void Decoder::stamp(AVFrame& frame) {
    // A frame without a time of its own starts where the previous one ended.
    frame.pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : _nextTime;
    // Sound lasts as long as its samples, whatever the container said. A picture without a
    // duration gets one frame at the stream's rate, or at 25 a second, thus 40,000 microseconds,
    // if that rate is below 1.
    if (_stream->type() == AVMEDIA_TYPE_AUDIO)
        frame.pkt_duration = frame.sample_rate > 0 ? durationOfSamples(frame.nb_samples, frame) : 0;
    else if (frame.pkt_duration <= 0)
        frame.pkt_duration = std::llround(oneSecond / (_stream->frameRate >= 1 ? _stream->frameRate : 25));
    _nextTime = frame.pts + frame.pkt_duration;
}

/// False when nothing of the frame is left.
bool Decoder::trimToValidRange(AVFrame& frame) const {
    const Microseconds from = std::max(frame.pts, _stream->validFrom);
    const Microseconds end = frame.pts + frame.pkt_duration;
    const Microseconds until = std::min(end, _stream->validUntil);
    // A frame that lies wholly inside the range is left as it is, however short.
    if (from == frame.pts && until == end)
        return until > from;
    // A picture from 0 to 40,000 with a valid start of 39,500 has only 500 left. That is within
    // the rounding of containers, so it is dropped rather than shown for an instant.
    if (until - from <= frameTimeSlack)
        return false;

    if (_stream->type() == AVMEDIA_TYPE_VIDEO) {
        frame.pts = from;
        frame.pkt_duration = until - from;
        return true;
    }
    // The samples are moved within their buffer, which the codec may still share.
    if (av_frame_make_writable(&frame) < 0)
        return false;
    // The end is cut before the start, while `pts` is still that of the first sample;
    // `dropFirstSamples` changes it.
    frame.nb_samples = samplesInDuration(until - frame.pts, frame);
    dropFirstSamples(frame, samplesInDuration(from - frame.pts, frame));
    frame.pkt_duration = durationOfSamples(frame.nb_samples, frame);
    return frame.nb_samples > 0;
}
