#pragma once

#include "platform/media/capture/private/VideoSystem.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

/// Answers the system calls of V4L2 as a driver with one camera would: "/dev/video0", beside which "/dev/video1"
/// carries metadata. It refuses what a driver refuses, such as a buffer that is queued twice.
class FakeVideoSystem final : public VideoSystem {
public:
    struct Mode {
        bool operator==(const Mode&) const = default;

        /// Such as "YUYV".
        std::string pixelFormat;
        unsigned width = 0;
        unsigned height = 0;
        unsigned frameRate = 30;
    };

    struct Camera {
        std::vector<Mode> modes;
        std::vector<std::string> inputs = {"Camera 1"};
        /// Bytes after each row of a YUYV picture.
        unsigned rowPadding = 0;
        /// Formats among the modes that libv4l2 would make out of others, such as "YU12".
        std::vector<std::string> convertedFormats = {};
    };

    void plugIn(Camera camera);
    void unplug();
    void setHeldByAnother(bool isHeld);

    /// Nothing unless the camera is streaming.
    std::optional<Mode> streamingMode() const;
    int input() const;
    /// Open descriptors and mapped buffers.
    int resourceCount() const;
    /// False when no buffer is queued.
    bool sendPicture(std::string_view bytes);

    std::vector<Node> nodes() override;
    void watchNodes(std::function<void()> didChange) override { _didChange = std::move(didChange); }
    int open(const std::string& path) override;
    void close(int descriptor) override;
    int control(int descriptor, unsigned long request, void* argument) override;
    const std::uint8_t* map(int descriptor, std::size_t offset, std::size_t length) override;
    void unmap(const std::uint8_t* bytes, std::size_t length) override;

private:
    int describe(const std::string& path, unsigned long request, void* argument) const;
    int stream(int descriptor, unsigned long request, void* argument);

    std::function<void()> _didChange;
    mutable std::mutex _mutex;
    std::optional<Camera> _camera;
    std::uint64_t _serial = 0;
    bool _isHeldByAnother = false;
    std::map<int, Node> _files;
    int _mappingCount = 0;

    int _owner = -1;
    int _input = 0;
    Mode _mode;
    bool _isStreaming = false;
    std::vector<std::vector<std::uint8_t>> _buffers;
    std::deque<unsigned> _queued;
    /// With the number of bytes used.
    std::deque<std::pair<unsigned, unsigned>> _filled;
};
