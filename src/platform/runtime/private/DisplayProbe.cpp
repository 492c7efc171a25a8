#include "platform/runtime/private/DisplayProbe.h"

#include <QString>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <vector>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/// How long a display server on another machine has to take the connection.
constexpr int connectionTimeoutMilliseconds = 2000;

std::string environment(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

/// Closes the socket on the way out.
bool connects(int socket, const sockaddr* address, socklen_t length) {
    if (socket < 0)
        return false;
    bool isConnected = ::connect(socket, address, length) == 0;
    // A listener whose queue is full is there all the same.
    if (!isConnected && errno == EAGAIN)
        isConnected = address->sa_family == AF_UNIX;
    if (!isConnected && errno == EINPROGRESS) {
        pollfd waiting{.fd = socket, .events = POLLOUT, .revents = 0};
        int error = 0;
        socklen_t size = sizeof(error);
        isConnected = poll(&waiting, 1, connectionTimeoutMilliseconds) == 1 &&
                      getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    close(socket);
    return isConnected;
}

/// A name that begins with a zero byte lies in the abstract namespace.
bool listensAtLocalSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
    return connects(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0),
                    reinterpret_cast<const sockaddr*>(&address), length);
}

bool listensAtPort(const std::string& host, int port) {
    const addrinfo hints{.ai_flags = AI_ADDRCONFIG, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool isListening = false;
    for (const addrinfo* each = found; each && !isListening; each = each->ai_next)
        isListening = connects(socket(each->ai_family, each->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0),
                               each->ai_addr, each->ai_addrlen);
    freeaddrinfo(found);
    return isListening;
}

// "[protocol/][host]:number[.screen]". Without a host the server listens at a local socket, and, as the X library
// goes on to try, at a port of this machine.
bool answersX11(const std::string& display) {
    const std::size_t slash = display.find('/');
    const std::string protocol = slash == std::string::npos ? "" : display.substr(0, slash);
    const std::string rest = slash == std::string::npos ? display : display.substr(slash + 1);
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string host = rest.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string numberText = rest.substr(colon + 1, rest.find('.', colon) - colon - 1);
    int number = -1;
    const auto [end, error] = std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
    if (error != std::errc() || end != numberText.data() + numberText.size() || number < 0 || number > 59535)
        return false;

    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
    const bool isLocal = host.empty() || host == "unix" || protocol == "unix";
    if (isLocal && (listensAtLocalSocket(std::string(1, '\0') + socketPath) || listensAtLocalSocket(socketPath)))
        return true;
    if (protocol == "unix" || host == "unix")
        return false;
    return listensAtPort(host.empty() ? "localhost" : host, 6000 + number);
}

// A bare name lies in the runtime folder.
bool answersWayland(const std::string& display) {
    if (display.starts_with('/'))
        return listensAtLocalSocket(display);
    const std::string folder = environment("XDG_RUNTIME_DIR");
    return !folder.empty() && listensAtLocalSocket(folder + "/" + display);
}

struct Display {
    std::string name;
    bool (*answers)(const std::string&);
};

/// The displays that Qt tries in turn: those of the platforms that QT_QPA_PLATFORM names, as in "wayland;xcb", or else
/// whichever the environment names. Nothing when a platform needs none of them, or is one that only Qt knows.
std::optional<std::vector<Display>> displaysToTry() {
    const std::string wayland = environment("WAYLAND_DISPLAY"), x11 = environment("DISPLAY");
    const std::string platforms = environment("QT_QPA_PLATFORM");
    if (platforms.empty())
        return std::vector<Display>{{wayland, &answersWayland}, {x11, &answersX11}};
    std::vector<Display> displays;
    for (std::size_t start = 0; start <= platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        // What follows a colon are options for the platform.
        const std::string platform = platforms.substr(start, std::min(platforms.find(':', start), end) - start);
        start = end + 1;
        if (platform == "xcb")
            displays.push_back({x11, &answersX11});
        else if (platform.starts_with("wayland"))
            displays.push_back({wayland.empty() ? "wayland-0" : wayland, &answersWayland});
        else if (!platform.empty())
            return std::nullopt;
    }
    return displays;
}

std::vector<std::string> findUnreachableDisplays() {
    // A client that was handed its connection has nothing to look for.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return {};
    const auto displays = displaysToTry();
    std::vector<std::string> unreachable;
    for (const auto& [display, answers] : displays.value_or(std::vector<Display>())) {
        if (display.empty())
            continue;
        if (answers(display))
            return {};
        unreachable.push_back(display);
    }
    return unreachable;
}

} // namespace

const std::vector<std::string>& unreachableDisplays() {
    static const std::vector<std::string> displays = findUnreachableDisplays();
    return displays;
}

bool namesNoDisplay() {
    const auto displays = displaysToTry();
    return displays &&
           std::all_of(displays->begin(), displays->end(), [](const Display& display) { return display.name.empty(); });
}
