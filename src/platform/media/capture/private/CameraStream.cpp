/*
 * Runs one camera from opening its node to giving it back, on a thread that starts in the
 * constructor. The thread agrees a format with the driver, maps and queues the buffers, turns
 * streaming on and then passes each filled buffer to the sink before it queues it again. An event
 * descriptor wakes it for the destructor. A negative `errno` from any of these steps that ends the
 * run reaches the sink through `fail`; a requested stop does not.
 */
#include "platform/media/capture/private/CameraStream.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNScope.h"

#include <cmath>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t bufferCount = 6;

v4l2_buffer bufferAt(std::uint32_t index) {
    return {.index = index, .type = V4L2_BUF_TYPE_VIDEO_CAPTURE, .memory = V4L2_MEMORY_MMAP};
}

/// By `PNClock::now`. A stamp on another clock, or an unlikely one, gives way to the time of arrival.
double captureTime(const v4l2_buffer& buffer) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and microseconds are subtracted apart and may differ in sign: 101.010 s less 100.990
    // s is 1 - 0.98 = 0.02 s. This age is then taken from `PNClock::now`, so the two clocks need
    // not share a zero.
    const double age = static_cast<double>(now.tv_sec - buffer.timestamp.tv_sec) +
                       (static_cast<double>(now.tv_nsec) / 1000 - static_cast<double>(buffer.timestamp.tv_usec)) / 1e6;
    const bool isMonotonic = (buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
    return PNClock::now() - (isMonotonic && age > 0 && age < 1 ? age : 0);
}

} // namespace

CameraStream::CameraStream(CameraInfo camera, std::optional<int> input, TLCaptureSink& sink,
                           std::shared_ptr<void> token)
    : _camera(std::move(camera)), _input(input), _sink(sink), _token(std::move(token)),
      _stopEvent(eventfd(0, EFD_CLOEXEC)), _thread([this] {
          // The thread is the last member, so all that it uses exists before it starts. Without an
          // event descriptor the camera is not opened, and the failure is reported as too many
          // open files.
          if (const int result = _stopEvent < 0 ? -EMFILE : run(); result < 0)
              _sink.fail(errorFromResult(result, _camera.properties.localizedName));
      }) {}

CameraStream::~CameraStream() {
    // The order matters: the event ends the wait in `poll`, and the descriptor may be closed only
    // once the thread no longer uses it. The token is released after that, so `Camera` counts the
    // camera as ours until the thread has ended.
    eventfd_write(_stopEvent, 1);
    _thread.join();
    close(_stopEvent);
}

std::shared_ptr<PNError> CameraStream::errorFromResult(int result, const std::string& cameraName) {
    if (result == -EBUSY)
        return TLMakeMediaError(TLMediaErrorCode::DeviceInUseByAnotherApplication);
    if (result == -ENODEV || result == -ENOENT || result == -ENXIO)
        return TLMakeMediaError(TLMediaErrorCode::DeviceWasDisconnected);
    return PNError::posix(-result, PNFormat("The device “%@” could not be used.", cameraName));
}

int CameraStream::run() {
    const VideoFile file(*_camera.system, _camera.node.path);
    // Declared after `file`, so on every return the buffers are unmapped before `file` is
    // destroyed. After a failure partway through `mapBuffers`, it covers just those mapped so far.
    const PNScopeExit unmap([this] {
        for (const auto buffer : _buffers)
            _camera.system->unmap(buffer.data(), buffer.size());
    });
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int result = configure(file); result < 0)
        return result;
    if (const int result = mapBuffers(file); result < 0)
        return result;
    if (const int result = file.control(VIDIOC_STREAMON, type); result < 0)
        return result;
    const int result = deliverUntilStopped(file);
    file.control(VIDIOC_STREAMOFF, type);
    return result;
}

int CameraStream::configure(const VideoFile& file) {
    // The input comes first, because a change of input can alter the format in V4L2. Without a
    // chosen one the driver's current input stays.
    if (int input = _input.value_or(0); _input)
        if (const int result = file.control(VIDIOC_S_INPUT, input); result < 0)
            return result;

    const TLCaptureDeviceFormat& wanted = *_camera.properties.format;
    v4l2_format format{.type = V4L2_BUF_TYPE_VIDEO_CAPTURE};
    v4l2_pix_format& pixels = format.fmt.pix;
    pixels.width = wanted.width;
    pixels.height = wanted.height;
    pixels.pixelformat = _camera.pixelFormat;
    if (const int result = file.control(VIDIOC_S_FMT, format); result < 0)
        return result;
    // The driver writes back what it will really deliver, perhaps another size or pixel format
    // than was asked for, so `_picture` is filled from its answer.
    const auto agreed = CameraInfo::pictureFormat(pixels.pixelformat);
    if (!agreed)
        return -EINVAL;
    _picture = {.format = *agreed,
                .width = static_cast<int>(pixels.width),
                .height = static_cast<int>(pixels.height),
                .bytesPerRow = static_cast<int>(pixels.bytesperline)};

    // Not every driver lets its rate be chosen.
    v4l2_streamparm parameters{.type = V4L2_BUF_TYPE_VIDEO_CAPTURE};
    // The time per picture is a fraction with the rate in thousandths below: 29.97 becomes
    // 1000/29970 s.
    parameters.parm.capture.timeperframe = {1000, static_cast<std::uint32_t>(std::lround(wanted.frameRate * 1000))};
    file.control(VIDIOC_S_PARM, parameters);
    return 0;
}

int CameraStream::mapBuffers(const VideoFile& file) {
    v4l2_requestbuffers request{.count = bufferCount, .type = V4L2_BUF_TYPE_VIDEO_CAPTURE, .memory = V4L2_MEMORY_MMAP};
    if (const int result = file.control(VIDIOC_REQBUFS, request); result < 0)
        return result;
    // The driver may grant another number of buffers than was asked for, and `request.count` now
    // holds it.
    for (std::uint32_t index = 0; index < request.count; ++index) {
        v4l2_buffer buffer = bufferAt(index);
        if (const int result = file.control(VIDIOC_QUERYBUF, buffer); result < 0)
            return result;
        const std::uint8_t* bytes = _camera.system->map(file.descriptor(), buffer.m.offset, buffer.length);
        if (!bytes)
            return -ENOMEM;
        // Stored in order of index, as `deliverPicture` looks them up by it, and before queueing,
        // so that a failure there still unmaps this one.
        _buffers.emplace_back(bytes, buffer.length);
        if (const int result = file.control(VIDIOC_QBUF, buffer); result < 0)
            return result;
    }
    return 0;
}

int CameraStream::deliverUntilStopped(const VideoFile& file) {
    for (;;) {
        pollfd events[] = {{_stopEvent, POLLIN, 0}, {file.descriptor(), POLLIN, 0}};
        if (TEMP_FAILURE_RETRY(poll(events, std::size(events), -1)) < 0)
            return -errno;
        // Stopping goes before a picture that is ready at the same time.
        if (events[0].revents)
            return 0;
        const int result = deliverPicture(file);
        // With no picture to read, the descriptor woke us for an error. Going on would make `poll`
        // return at once again and again.
        if (result == -EAGAIN && !(events[1].revents & POLLIN))
            return -EIO;
        if (result < 0 && result != -EAGAIN)
            return result;
    }
}

int CameraStream::deliverPicture(const VideoFile& file) {
    v4l2_buffer buffer = bufferAt(0);
    if (const int result = file.control(VIDIOC_DQBUF, buffer); result < 0)
        return result;
    // A picture that the driver marks as damaged is not delivered, but its buffer is still queued
    // again below, or the driver would run out of them.
    if (!(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < _buffers.size()) {
        const auto bytes = _buffers[buffer.index];
        // A compressed picture fills just part of its buffer. The view holds until the buffer is
        // queued again, so the sink has to copy within the call.
        _picture.bytes = bytes.first(std::min<std::size_t>(buffer.bytesused, bytes.size()));
        _picture.time = captureTime(buffer);
        _sink.deliver(_picture);
    }
    return file.control(VIDIOC_QBUF, buffer);
}
