#pragma once

#include <csignal>
#include <sys/resource.h>

/// While it exists, no file of this process can grow beyond `size` bytes: writing fails as it does on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t size) : _formerHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &_formerLimit);
        const rlimit limit{size, _formerLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_formerLimit);
        std::signal(SIGXFSZ, _formerHandler);
    }

private:
    void (*_formerHandler)(int);
    rlimit _formerLimit{};
};
