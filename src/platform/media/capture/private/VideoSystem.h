#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The system calls behind V4L2 cameras, which tests answer in the kernel's place. Any thread.
///
/// Calls that can fail answer minus `errno`. A descriptor is a real one, which `poll` finds readable when a picture
/// waits.
class VideoSystem {
public:
    struct Node {
        bool operator==(const Node&) const = default;

        std::string path;
        /// Differs each time the device is plugged in.
        std::uint64_t serial = 0;
        /// It sits on a USB port inside the machine.
        bool isFixed = false;
    };

    static std::shared_ptr<VideoSystem> kernel();

    virtual ~VideoSystem() = default;

    virtual std::vector<Node> nodes() = 0;
    /// From now on, calls `didChange` on any thread when a node may have come, gone or become accessible.
    virtual void watchNodes(std::function<void()> didChange) = 0;

    virtual int open(const std::string& path) = 0;
    virtual void close(int descriptor) = 0;
    virtual int control(int descriptor, unsigned long request, void* argument) = 0;
    /// Null when it fails.
    virtual const std::uint8_t* map(int descriptor, std::size_t offset, std::size_t length) = 0;
    virtual void unmap(const std::uint8_t* bytes, std::size_t length) = 0;
};

/// A node while it is open.
class VideoFile {
public:
    VideoFile(VideoSystem& system, const std::string& path) : _system(system), _descriptor(system.open(path)) {}
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    ~VideoFile() {
        if (_descriptor >= 0)
            _system.close(_descriptor);
    }

    int descriptor() const { return _descriptor; }
    /// Where opening has failed, every request fails with that error.
    template <class Argument>
    int control(unsigned long request, Argument& argument) const {
        return _descriptor < 0 ? _descriptor : _system.control(_descriptor, request, &argument);
    }

private:
    VideoSystem& _system;
    const int _descriptor;
};
