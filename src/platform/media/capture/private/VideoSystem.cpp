#include "platform/media/capture/private/VideoSystem.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <span>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool isFixed(const std::string& path) {
    std::string removability;
    std::ifstream("/sys/class/video4linux" + path.substr(path.rfind('/')) + "/device/../removable") >> removability;
    return removability == "fixed";
}

/// Sleeps in the kernel between events, for as long as the process lives.
void reportVideoEvents(int watcher, const std::function<void()>& didChange) {
    alignas(inotify_event) char events[4096];
    for (ssize_t size = 0; (size = read(watcher, events, sizeof events)) >= 0 || errno == EINTR;)
        if (size > 0 && std::string_view(events, size).find("video") != std::string_view::npos)
            didChange();
}

class KernelVideoSystem final : public VideoSystem {
public:
    std::vector<Node> nodes() override {
        std::vector<Node> found;
        glob_t paths{};
        glob("/dev/video[0-9]*", 0, nullptr, &paths);
        for (const char* path : std::span(paths.gl_pathv, paths.gl_pathc))
            if (struct stat status{}; stat(path, &status) == 0 && S_ISCHR(status.st_mode))
                found.push_back({path, status.st_ino, isFixed(path)});
        globfree(&paths);
        return found;
    }

    void watchNodes(std::function<void()> didChange) override {
        const int watcher = inotify_init1(IN_CLOEXEC);
        // A new node is ours to open only a moment later, when its access rights have been set.
        if (inotify_add_watch(watcher, "/dev", IN_CREATE | IN_DELETE | IN_ATTRIB) >= 0)
            std::thread(reportVideoEvents, watcher, std::move(didChange)).detach();
        else if (watcher >= 0)
            ::close(watcher);
    }

    // libv4l2 stands between us and a node that captures pictures, and converts what the camera sends in a format we
    // cannot read into one we can. It is not given other nodes, such as those for metadata, of which it would
    // complain on the standard error; its calls pass those through to the kernel.
    int open(const std::string& path) override {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return -errno;
        if (v4l2_capability capability{}; ioctl(descriptor, VIDIOC_QUERYCAP, &capability) == 0) {
            const auto abilities =
                capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
            if ((abilities & V4L2_CAP_VIDEO_CAPTURE) && (abilities & V4L2_CAP_STREAMING))
                v4l2_fd_open(descriptor, 0);
        }
        return descriptor;
    }

    void close(int descriptor) override { v4l2_close(descriptor); }

    int control(int descriptor, unsigned long request, void* argument) override {
        return TEMP_FAILURE_RETRY(v4l2_ioctl(descriptor, request, argument)) < 0 ? -errno : 0;
    }

    const std::uint8_t* map(int descriptor, std::size_t offset, std::size_t length) override {
        void* bytes = v4l2_mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, static_cast<std::int64_t>(offset));
        return bytes == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(bytes);
    }

    void unmap(const std::uint8_t* bytes, std::size_t length) override {
        v4l2_munmap(const_cast<std::uint8_t*>(bytes), length);
    }
};

} // namespace

std::shared_ptr<VideoSystem> VideoSystem::kernel() {
    return std::make_shared<KernelVideoSystem>();
}
