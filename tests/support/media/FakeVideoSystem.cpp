/*
 * Plays a V4L2 driver in memory. An open file is an eventfd, which becomes readable when a picture
 * waits or the camera goes. control() checks that the file belongs to the present camera, lets
 * describe() answer questions about it, and leaves the rest to stream() unless another file owns
 * the buffers; both helpers rely on the mutex that control() holds. VIDIOC_QBUF queues a buffer,
 * sendPicture() fills it and VIDIOC_DQBUF hands it back.
 */
#include "support/media/FakeVideoSystem.h"

#include <algorithm>
#include <cstring>
#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// The size of a buffer, 4 MiB, and also the step between buffer offsets: buffer 1 starts at
// 4194304, and map() divides by the same number to find it again.
constexpr unsigned bufferLength = 1 << 22;

std::uint32_t codeOf(const FakeVideoSystem::Mode& mode) {
    return v4l2_fourcc(mode.pixelFormat[0], mode.pixelFormat[1], mode.pixelFormat[2], mode.pixelFormat[3]);
}

template <std::size_t size>
void setText(__u8 (&field)[size], const std::string& text) {
    // copy() writes no terminator but returns the number of characters it wrote, so the zero lands
    // right behind the text. Longer text is cut to size - 1.
    field[text.copy(reinterpret_cast<char*>(field), size - 1)] = 0;
}

} // namespace

void FakeVideoSystem::plugIn(Camera camera) {
    const std::lock_guard lock(_mutex);
    _camera = std::move(camera);
    // Files opened on an earlier camera keep the old serial, and control() refuses them from now
    // on.
    ++_serial;
    // Runs with the mutex held, so the callback must not call back into this object on the same
    // thread. watchNodes() has to come first, since an empty function throws.
    _didChange();
}

void FakeVideoSystem::unplug() {
    const std::lock_guard lock(_mutex);
    _camera.reset();
    // Wakes whoever polls an open file; the next control() call then answers -ENODEV. The files
    // still count as resources until they are closed.
    for (const auto& [descriptor, node] : _files)
        eventfd_write(descriptor, 1);
    _didChange();
}

void FakeVideoSystem::setHeldByAnother(bool isHeld) {
    const std::lock_guard lock(_mutex);
    _isHeldByAnother = isHeld;
}

std::optional<FakeVideoSystem::Mode> FakeVideoSystem::streamingMode() const {
    const std::lock_guard lock(_mutex);
    return _isStreaming ? std::optional(_mode) : std::nullopt;
}

int FakeVideoSystem::input() const {
    const std::lock_guard lock(_mutex);
    return _input;
}

int FakeVideoSystem::resourceCount() const {
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_files.size()) + _mappingCount;
}

bool FakeVideoSystem::sendPicture(std::string_view bytes) {
    const std::lock_guard lock(_mutex);
    if (!_isStreaming || _queued.empty())
        return false;
    std::copy(bytes.begin(), bytes.end(), _buffers[_queued.front()].begin());
    _filled.emplace_back(_queued.front(), bytes.size());
    _queued.pop_front();
    // Adds one count for each filled buffer, and VIDIOC_DQBUF takes one away, so the file stays
    // readable for as long as pictures wait.
    eventfd_write(_owner, 1);
    return true;
}

std::vector<VideoSystem::Node> FakeVideoSystem::nodes() {
    const std::lock_guard lock(_mutex);
    return _camera ? std::vector<Node>{{"/dev/video0", _serial}, {"/dev/video1", _serial}} : std::vector<Node>{};
}

int FakeVideoSystem::open(const std::string& path) {
    const std::lock_guard lock(_mutex);
    if (!_camera)
        return -ENOENT;
    // As a semaphore, a read takes one count instead of all of them. Without EFD_NONBLOCK a read
    // at zero would wait, with the mutex held.
    const int descriptor = eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC);
    _files[descriptor] = {path, _serial};
    return descriptor;
}

void FakeVideoSystem::close(int descriptor) {
    const std::lock_guard lock(_mutex);
    _files.erase(descriptor);
    ::close(descriptor);
    // Closing the owner frees the camera for another file. The buffers themselves stay, so
    // pointers from map() hold until the next VIDIOC_REQBUFS.
    if (descriptor == _owner) {
        _owner = -1;
        _isStreaming = false;
        _queued.clear();
        _filled.clear();
    }
}

const std::uint8_t* FakeVideoSystem::map(int, std::size_t offset, std::size_t) {
    const std::lock_guard lock(_mutex);
    ++_mappingCount;
    // An offset past the last buffer makes at() throw.
    return _buffers.at(offset / bufferLength).data();
}

void FakeVideoSystem::unmap(const std::uint8_t*, std::size_t) {
    const std::lock_guard lock(_mutex);
    --_mappingCount;
}

int FakeVideoSystem::control(int descriptor, unsigned long request, void* argument) {
    const std::lock_guard lock(_mutex);
    const Node& node = _files.at(descriptor);
    if (!_camera || node.serial != _serial)
        return -ENODEV;
    // Here -ENOTTY means that describe() does not know the request. The camera can thus be
    // described even while another holds it.
    if (const int result = describe(node.path, request, argument); result != -ENOTTY)
        return result;
    return _isHeldByAnother || (_owner >= 0 && _owner != descriptor) ? -EBUSY : stream(descriptor, request, argument);
}

int FakeVideoSystem::describe(const std::string& path, unsigned long request, void* argument) const {
    // A copy, because the cases below strike out modes until an index counts only those that match
    // the question.
    std::vector<Mode> modes = _camera->modes;
    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto& capability = *static_cast<v4l2_capability*>(argument);
        setText(capability.card, "Webcam");
        setText(capability.bus_info, "usb-0000:00:14.0-1");
        capability.capabilities = V4L2_CAP_DEVICE_CAPS | V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        // The two nodes differ here alone: `capabilities` speaks for the whole device,
        // `device_caps` for the node that was opened.
        capability.device_caps =
            V4L2_CAP_STREAMING | (path == "/dev/video0" ? V4L2_CAP_VIDEO_CAPTURE : V4L2_CAP_META_CAPTURE);
        return 0;
    }
    case VIDIOC_ENUM_FMT: {
        auto& entry = *static_cast<v4l2_fmtdesc*>(argument);
        // std::unique drops only neighbours, so modes of one format must stand together to be
        // listed once.
        modes.erase(std::unique(modes.begin(), modes.end(), [](auto& a, auto& b) { return codeOf(a) == codeOf(b); }),
                    modes.end());
        if (entry.index >= modes.size())
            return -EINVAL;
        entry.pixelformat = codeOf(modes[entry.index]);
        entry.flags = std::count(_camera->convertedFormats.begin(), _camera->convertedFormats.end(),
                                 modes[entry.index].pixelFormat)
                          ? V4L2_FMT_FLAG_EMULATED
                          : 0;
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto& entry = *static_cast<v4l2_frmsizeenum*>(argument);
        std::erase_if(modes, [&](const Mode& mode) { return codeOf(mode) != entry.pixel_format; });
        if (entry.index >= modes.size())
            return -EINVAL;
        entry.type = V4L2_FRMSIZE_TYPE_DISCRETE;
        entry.discrete = {modes[entry.index].width, modes[entry.index].height};
        return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto& entry = *static_cast<v4l2_frmivalenum*>(argument);
        std::erase_if(modes,
                      [&](auto& mode) { return codeOf(mode) != entry.pixel_format || mode.width != entry.width; });
        if (entry.index >= modes.size())
            return -EINVAL;
        entry.type = V4L2_FRMIVAL_TYPE_DISCRETE;
        // An interval is the inverse of a rate: 30 frames a second become 1/30.
        entry.discrete = {1, modes[entry.index].frameRate};
        return 0;
    }
    case VIDIOC_ENUMINPUT: {
        auto& entry = *static_cast<v4l2_input*>(argument);
        if (entry.index >= _camera->inputs.size())
            return -EINVAL;
        setText(entry.name, _camera->inputs[entry.index]);
        return 0;
    }
    default: return -ENOTTY;
    }
}

int FakeVideoSystem::stream(int descriptor, unsigned long request, void* argument) {
    auto* buffer = static_cast<v4l2_buffer*>(argument);
    switch (request) {
    case VIDIOC_S_INPUT: _input = *static_cast<int*>(argument); return 0;
    case VIDIOC_S_FMT: {
        v4l2_pix_format& format = static_cast<v4l2_format*>(argument)->fmt.pix;
        // A match sets the rate to 5 until VIDIOC_S_PARM changes it, so streamingMode() shows
        // whether the client asked for one. Without a match the earlier mode stays.
        for (const Mode& mode : _camera->modes)
            if (codeOf(mode) == format.pixelformat && mode.width == format.width && mode.height == format.height)
                _mode = {mode.pixelFormat, mode.width, mode.height, 5};
        // A YUYV pixel takes two bytes: 640 pixels with a padding of 32 make rows of 1312 bytes.
        // Other formats report 0.
        format.bytesperline = _mode.pixelFormat == "YUYV" ? 2 * _mode.width + _camera->rowPadding : 0;
        return 0;
    }
    case VIDIOC_S_PARM: {
        const v4l2_fract interval = static_cast<v4l2_streamparm*>(argument)->parm.capture.timeperframe;
        // Whole frames only: an interval of 1001/30000 gives 29.
        _mode.frameRate = interval.denominator / interval.numerator;
        return 0;
    }
    case VIDIOC_REQBUFS: {
        unsigned& count = static_cast<v4l2_requestbuffers*>(argument)->count;
        // Grants two buffers at most and tells the caller through the same field. Asking for none
        // drops the buffers and gives up ownership.
        count = std::min(count, 2U);
        _buffers.assign(count, std::vector<std::uint8_t>(bufferLength));
        _owner = count > 0 ? descriptor : -1;
        return 0;
    }
    case VIDIOC_QUERYBUF:
        buffer->length = bufferLength;
        buffer->m.offset = buffer->index * bufferLength;
        return buffer->index < _buffers.size() ? 0 : -EINVAL;
    case VIDIOC_QBUF:
        if (buffer->index >= _buffers.size() || std::count(_queued.begin(), _queued.end(), buffer->index))
            return -EINVAL;
        _queued.push_back(buffer->index);
        return 0;
    case VIDIOC_DQBUF:
        // The queue is looked at first, so that no count is taken without a picture.
        if (eventfd_t count = 0; _filled.empty() || eventfd_read(descriptor, &count) < 0)
            return -EAGAIN;
        std::tie(buffer->index, buffer->bytesused) = _filled.front();
        _filled.pop_front();
        return 0;
    case VIDIOC_STREAMON: _isStreaming = true; return descriptor == _owner ? 0 : -EINVAL;
    case VIDIOC_STREAMOFF: _isStreaming = false; return 0;
    default: return -ENOTTY;
    }
}
