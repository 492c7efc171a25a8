/*
 * Asks a V4L2 node what it is and picks one mode for it. Probing checks the node's abilities,
 * lists the modes of each pixel format that we can read, and takes the one of highest rank. The
 * result carries that mode as the device's format, next to its name, location and inputs, and
 * `CameraStream` later asks the driver for it.
 */
#include "platform/media/capture/private/CameraInfo.h"

#include <algorithm>
#include <cstring>
#include <linux/videodev2.h>
#include <tuple>

namespace {

constexpr std::uint32_t largestWidth = 1920;
constexpr std::uint32_t largestHeight = 1080;
constexpr double usualFrameRate = 30;

struct Mode {
    /// Smooth motion counts most, then size up to full HD, then the camera's own pictures over those that libv4l2
    /// converts for us, then pictures that need no decoding.
    auto rank() const {
        // The tuple is compared from the left, so a mode beyond full HD wins only if none fits,
        // and then the smallest does. Rates from 24 up count as equal at first: 1280 by 720 at 30
        // beats 1920 by 1080 at 5, but 1280 by 720 at 24 beats 640 by 480 at 30 by its area.
        const bool fits = width <= largestWidth && height <= largestHeight;
        const std::int64_t area = std::int64_t{width} * height;
        return std::tuple(fits, std::min(frameRate, 24.0), fits ? area : -area, frameRate, !isConverted,
                          pixelFormat != V4L2_PIX_FMT_MJPEG);
    }

    std::uint32_t pixelFormat = 0;
    bool isConverted = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double frameRate = usualFrameRate;
};

template <std::size_t size>
std::string textOf(const __u8 (&field)[size]) {
    // A name that fills the field may have no terminating zero, so the length is bounded by the
    // field.
    const auto* text = reinterpret_cast<const char*>(field);
    return {text, strnlen(text, size)};
}

/// The highest up to the usual one; a driver that does not say is taken to manage that.
double frameRateOf(const VideoFile& file, const Mode& mode) {
    double best = 0;
    v4l2_frmivalenum entry{.pixel_format = mode.pixelFormat, .width = mode.width, .height = mode.height};
    for (; file.control(VIDIOC_ENUM_FRAMEINTERVALS, entry) == 0; ++entry.index) {
        // V4L2 gives the time between pictures, so the shortest interval is the highest rate, and
        // the fraction is turned over: 1001/30000 s becomes 29.97. In a range, that is its
        // minimum.
        const v4l2_fract shortest = entry.type == V4L2_FRMIVAL_TYPE_DISCRETE ? entry.discrete : entry.stepwise.min;
        if (shortest.numerator > 0)
            best = std::max(best, static_cast<double>(shortest.denominator) / shortest.numerator);
    }
    // Rates of 60 and 15 give 30, a lone 15 stays 15, and no answer gives 30.
    return best > 0 ? std::min(best, usualFrameRate) : usualFrameRate;
}

void addModes(const VideoFile& file, const v4l2_fmtdesc& format, std::vector<Mode>& modes) {
    const bool isConverted = format.flags & V4L2_FMT_FLAG_EMULATED;
    v4l2_frmsizeenum entry{.pixel_format = format.pixelformat};
    for (; file.control(VIDIOC_ENUM_FRAMESIZES, entry) == 0; ++entry.index) {
        Mode mode{format.pixelformat, isConverted, entry.discrete.width, entry.discrete.height};
        // A range of sizes yields one mode, its largest size with each side limited to full HD: up
        // to 4096 by 3072 becomes 1920 by 1080.
        if (entry.type != V4L2_FRMSIZE_TYPE_DISCRETE)
            mode = {format.pixelformat, isConverted, std::min(entry.stepwise.max_width, largestWidth),
                    std::min(entry.stepwise.max_height, largestHeight)};
        mode.frameRate = frameRateOf(file, mode);
        modes.push_back(mode);
    }

    v4l2_format current{.type = V4L2_BUF_TYPE_VIDEO_CAPTURE};
    // An index still at 0 means that the driver listed no sizes. Its current size then stands in,
    // at the usual rate.
    if (entry.index == 0 && file.control(VIDIOC_G_FMT, current) == 0)
        modes.push_back({format.pixelformat, isConverted, current.fmt.pix.width, current.fmt.pix.height});
}

std::optional<Mode> bestMode(const VideoFile& file) {
    std::vector<Mode> modes;
    for (v4l2_fmtdesc entry{.type = V4L2_BUF_TYPE_VIDEO_CAPTURE}; file.control(VIDIOC_ENUM_FMT, entry) == 0;
         ++entry.index)
        if (CameraInfo::pictureFormat(entry.pixelformat))
            addModes(file, entry, modes);
    if (modes.empty())
        return std::nullopt;
    // Of equals, `max_element` takes the first, so the driver's own order decides a tie.
    return *std::max_element(modes.begin(), modes.end(), [](auto& a, auto& b) { return a.rank() < b.rank(); });
}

/// Empty where there is no choice.
std::vector<TLCaptureDeviceInputSource> inputSourcesOf(const VideoFile& file) {
    std::vector<TLCaptureDeviceInputSource> sources;
    // The index becomes the identifier, which `Camera::startStream` turns back into a number.
    for (v4l2_input entry{}; file.control(VIDIOC_ENUMINPUT, entry) == 0; ++entry.index)
        sources.push_back({std::to_string(entry.index), textOf(entry.name)});
    if (sources.size() == 1)
        sources.clear();
    return sources;
}

} // namespace

std::optional<TLCapturePicture::Format> CameraInfo::pictureFormat(std::uint32_t pixelFormat) {
    using enum TLCapturePicture::Format;
    switch (pixelFormat) {
    case V4L2_PIX_FMT_YUV420: return I420;
    case V4L2_PIX_FMT_NV12: return NV12;
    case V4L2_PIX_FMT_YUYV: return YUYV;
    case V4L2_PIX_FMT_UYVY: return UYVY;
    case V4L2_PIX_FMT_MJPEG: return JPEG;
    default: return std::nullopt;
    }
}

std::optional<CameraInfo> CameraInfo::probe(const std::shared_ptr<VideoSystem>& system, const VideoSystem::Node& node) {
    const VideoFile file(*system, node.path);
    v4l2_capability capability{};
    if (file.control(VIDIOC_QUERYCAP, capability) < 0)
        return std::nullopt;
    // A camera has further nodes, for metadata, of which only `device_caps` tells the truth.
    const auto abilities =
        capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
    // Streaming is required as well, since `CameraStream` works with mapped buffers.
    const bool isCamera = (abilities & V4L2_CAP_VIDEO_CAPTURE) && (abilities & V4L2_CAP_STREAMING);
    const auto mode = isCamera ? bestMode(file) : std::nullopt;
    if (!mode)
        return std::nullopt;

    using enum TLCaptureDevice::Location;
    const std::string bus = textOf(capability.bus_info);
    const std::string name = textOf(capability.card);
    // The bus is part of the identifier, so two cameras with the same name on different ports stay
    // apart. For the location, a fixed node counts as built in even when its bus is USB.
    return CameraInfo{system,
                      node,
                      {.uniqueID = "v4l2:" + bus + ":" + name,
                       .localizedName = name,
                       .location = node.isFixed             ? BuiltIn
                                   : bus.starts_with("usb") ? External
                                                            : Unknown,
                       .format = TLCaptureDeviceFormat{static_cast<int>(mode->width), static_cast<int>(mode->height),
                                                       mode->frameRate},
                       .inputSources = inputSourcesOf(file)},
                      mode->pixelFormat};
}
