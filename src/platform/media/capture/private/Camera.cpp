/*
 * Tells whether a V4L2 camera can be used and starts its streams. A token shared with each stream
 * shows whether the camera is busy through us, and in that case the driver is not asked. While
 * another application has it, a timer repeats the question on the main queue.
 */
#include "platform/media/capture/private/Camera.h"

#include "platform/media/capture/private/CameraStream.h"
#include "platform/runtime/PNQueue.h"

#include <linux/videodev2.h>

namespace {

constexpr double useCheckInterval = 1;

} // namespace

int Camera::checkUse() {
    // Asking for no buffers changes nothing, but is refused while somebody else has some.
    v4l2_requestbuffers request{.count = 0, .type = V4L2_BUF_TYPE_VIDEO_CAPTURE, .memory = V4L2_MEMORY_MMAP};
    // More than one owner means that a stream of ours still lives.
    const bool isOurs = _streamToken.use_count() > 1;
    const int result =
        isOurs || !isConnected() ? 0 : VideoFile(*_info.system, _info.node.path).control(VIDIOC_REQBUFS, request);
    if (result == -EBUSY)
        _useTimer = PNTimer::after(useCheckInterval, PNQueue::main(), ifAlive([this] { checkUse(); }));
    setInUseByAnotherApplication(result == -EBUSY);
    return result;
}

std::shared_ptr<PNError> Camera::checkAvailability() {
    const int result = checkUse();
    // A busy camera is no error at this point: `checkUse` has already recorded it, before the base
    // class is asked.
    if (result < 0 && result != -EBUSY)
        return CameraStream::errorFromResult(result, localizedName());
    return Base::checkAvailability();
}

std::unique_ptr<TLCaptureStream> Camera::startStream(TLCaptureSink& sink) {
    const auto source = activeInputSource();
    const auto input = source ? std::optional(std::stoi(source->inputSourceID)) : std::nullopt;
    return std::make_unique<CameraStream>(_info, input, sink, _streamToken);
}
