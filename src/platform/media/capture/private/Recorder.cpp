/*
 * Decides under one lock which takes a captured frame belongs to, gives it its time in the file
 * and queues it for writing. The serial queue carries the order: `start` queues the opening,
 * frames follow, and `stop` queues the closing. As `consume` and `stop` share the lock, no frame
 * can land behind the closing. Queued blocks hold a reference to the recorder, which so lives
 * until its finish handler has been called.
 */
#include "platform/media/capture/private/Recorder.h"

#include "platform/runtime/PNClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Bounds the memory, and what a killed process loses beyond its last fragment. Sound is never dropped.
constexpr int mostWaitingPictures = 24;

// Frames are compared with this time, so their `pts` must be microseconds of the same clock.
Microseconds now() {
    return std::llround(PNClock::now() * oneSecond);
}

} // namespace

// The first take begins here and not when the file is open, so frames captured during the opening
// are kept.
Recorder::Recorder(const RecordingFile::Settings& settings, FinishHandler didFinish)
    : _recordsVideo(settings.video), _recordsAudio(settings.audio), _takes{{.begin = now()}},
      _didFinish(std::move(didFinish)) {}

std::shared_ptr<Recorder> Recorder::start(const RecordingFile::Settings& settings, FinishHandler didFinish) {
    std::shared_ptr<Recorder> recorder(new Recorder(settings, std::move(didFinish)));
    recorder->_queue.async([recorder, settings] { recorder->checkResult(recorder->_file.emplace().open(settings)); });
    return recorder;
}

bool Recorder::setPaused(bool isPaused) {
    const std::lock_guard lock(_mutex);
    Take& last = _takes.back();
    // Pausing twice keeps the first end, and resuming what is not paused does nothing. If a take
    // runs from 100 s to 110 s and recording resumes at 130 s, the next one starts at 10 s in the
    // file, and a frame from 131 s lands at 11 s.
    if (isPaused)
        last.end = std::min(last.end, now());
    else if (last.end != endOfTime)
        _takes.push_back({.fileStart = last.fileTime(last.end), .begin = now()});
    return !_isStopped;
}

void Recorder::stop(std::shared_ptr<PNError> reason) {
    const std::lock_guard lock(_mutex);
    if (std::exchange(_isStopped, true))
        return;
    // Writes that are already queued still run first. The given reason outranks a failure of the
    // file.
    _queue.async([this, self = shared_from_this(), reason = std::move(reason)] {
        const auto failure = _file->close();
        _fileSize = _file->size();
        _file.reset();
        PNQueue::main().async(
            [self, error = reason ? reason : failure] { std::exchange(self->_didFinish, {})(error); });
    });
}

void Recorder::consume(const AVFrame& frame) {
    const std::lock_guard lock(_mutex);
    if (_isStopped)
        return;
    // Ended takes are tried too, because a late frame may belong to one, and a buffer that spans a
    // short pause may give a piece to both sides.
    for (const Take& take : _takes) {
        if (frame.width > 0 && _recordsVideo)
            takePicture(frame, take);
        else if (frame.nb_samples > 0 && _recordsAudio)
            takeSound(frame, take);
    }
}

void Recorder::takePicture(const AVFrame& frame, const Take& take) {
    if (frame.pts < take.begin || frame.pts >= take.end)
        return;
    // At 30 pictures a second, 24 waiting ones are 0.8 s. A clone that fails counts as dropped
    // too.
    FrameHandle picture(_waitingPictureCount < mostWaitingPictures ? av_frame_clone(&frame) : nullptr);
    if (!picture) {
        ++_droppedFrameCount;
        return;
    }
    // The first picture also covers the moment before it, so that the file does not open on black.
    picture->pts = std::exchange(_hasPicture, true) ? take.fileTime(frame.pts) : 0;
    ++_waitingPictureCount;
    enqueue(std::move(picture), 0);
}

void Recorder::takeSound(const AVFrame& frame, const Take& take) {
    const auto lengthOf = [&](std::int64_t count) { return av_rescale(count, oneSecond, frame.sample_rate); };
    const auto indexAt = [&](Microseconds time) {
        // Clamping makes both indices equal for a take that misses the buffer. For 960 samples at
        // 48000 Hz and a take that begins 5000 µs into them, `first` is 240 and 720 samples
        // remain.
        const Microseconds offset = std::clamp<Microseconds>(time - frame.pts, 0, lengthOf(frame.nb_samples));
        return static_cast<int>(av_rescale(offset, frame.sample_rate, oneSecond));
    };
    const int first = indexAt(take.begin);
    const int end = indexAt(take.end);
    FrameHandle sound(first < end ? av_frame_clone(&frame) : nullptr);
    if (!sound)
        return;
    // Only the clone's pointer moves; the samples are shared with the other consumers. They are
    // interleaved, hence the factor for the channels.
    sound->data[0] += sizeof(float) * first * frame.ch_layout.nb_channels;
    sound->nb_samples = end - first;
    sound->pts = take.fileTime(frame.pts + lengthOf(first));
    enqueue(std::move(sound), lengthOf(end - first));
}

void Recorder::enqueue(FrameHandle frame, Microseconds length) {
    // Sound and pictures may come out of order, so the duration only grows. Reading and then
    // storing it is sound because callers hold the lock.
    _duration = std::max(_duration.load(), frame->pts + length);
    _queue.async([this, self = shared_from_this(), frame = std::shared_ptr<AVFrame>(std::move(frame))] {
        checkResult(_file->write(*frame));
        _fileSize = _file->size();
        if (frame->width > 0)
            --_waitingPictureCount;
    });
}

// Stopping only queues the closing, so it can be asked for from the queue itself.
void Recorder::checkResult(int result) {
    // The file knows what went wrong, and says so when it is closed.
    if (result < 0)
        stop(nullptr);
}
