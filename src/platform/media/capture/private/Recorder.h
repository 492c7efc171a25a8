#pragma once

#include "platform/media/capture/private/CaptureConsumer.h"
#include "platform/media/capture/private/RecordingFile.h"
#include "platform/runtime/PNQueue.h"

#include <atomic>
#include <mutex>

/// One recording. It takes frames on the devices' threads, gives them their times in the file and has them encoded
/// on a queue of its own. Any thread.
///
/// A frame is judged by when it was captured, not by when it arrives, so that pictures and sound are cut at the same
/// moments however late their devices deliver.
class Recorder final : public CaptureConsumer, public std::enable_shared_from_this<Recorder> {
public:
    using FinishHandler = std::function<void(const std::shared_ptr<PNError>&)>;

    /// `didFinish` is called once, and let go, on the main thread: after `stop`, or when writing has failed.
    static std::shared_ptr<Recorder> start(const RecordingFile::Settings& settings, FinishHandler didFinish);

    /// False once it has been stopped.
    bool setPaused(bool isPaused);
    /// Only the first call counts. `reason` may be null.
    void stop(std::shared_ptr<PNError> reason);
    void consume(const AVFrame& frame) override;

    bool recordsVideo() const { return _recordsVideo; }
    bool recordsAudio() const { return _recordsAudio; }
    Microseconds duration() const { return _duration; }
    std::int64_t fileSize() const { return _fileSize; }
    std::int64_t droppedFrameCount() const { return _droppedFrameCount; }

private:
    /// A stretch of the capture clock between two pauses.
    struct Take {
        Microseconds fileTime(Microseconds captureTime) const { return fileStart + captureTime - begin; }

        Microseconds fileStart = 0;
        Microseconds begin = 0;
        Microseconds end = endOfTime;
    };

    Recorder(const RecordingFile::Settings& settings, FinishHandler didFinish);

    void takePicture(const AVFrame& frame, const Take& take);
    void takeSound(const AVFrame& frame, const Take& take);
    void enqueue(FrameHandle frame, Microseconds length);
    void checkResult(int result);

    const bool _recordsVideo;
    const bool _recordsAudio;
    const PNQueue _queue = PNQueue::serial("telbrin.recorder", PNQueue::Priority::High);

    /// Guards the next three, and keeps frames in order on their way to the queue.
    std::mutex _mutex;
    std::vector<Take> _takes;
    bool _hasPicture = false;
    bool _isStopped = false;

    // On the queue.
    std::optional<RecordingFile> _file;
    FinishHandler _didFinish;

    std::atomic<int> _waitingPictureCount = 0;
    std::atomic<Microseconds> _duration = 0;
    std::atomic<std::int64_t> _fileSize = 0;
    std::atomic<std::int64_t> _droppedFrameCount = 0;
};
