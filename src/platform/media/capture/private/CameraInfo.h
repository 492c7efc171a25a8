#pragma once

#include "platform/media/capture/TLCaptureDevice.h"
#include "platform/media/capture/TLCaptureStream.h"
#include "platform/media/capture/private/VideoSystem.h"

/// What a V4L2 camera says of itself, and the mode chosen for it.
struct CameraInfo {
    /// Asks a node, without disturbing whoever uses it. Nothing for one that is no camera, cannot be opened or has
    /// no pixel format that we read. It may take a moment.
    static std::optional<CameraInfo> probe(const std::shared_ptr<VideoSystem>& system, const VideoSystem::Node& node);

    /// Nothing for a V4L2 pixel format that we do not read.
    static std::optional<TLCapturePicture::Format> pictureFormat(std::uint32_t pixelFormat);

    std::shared_ptr<VideoSystem> system;
    VideoSystem::Node node;
    /// The identifier of an input source is its number.
    TLCaptureDevice::Properties properties{};
    std::uint32_t pixelFormat = 0;
};
