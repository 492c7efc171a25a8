/*
 * Finds an output's connections by filtering the session's list on each call, so an output stores
 * none itself and has none outside a session.
 */
#include "platform/media/capture/TLCaptureOutput.h"

#include "platform/media/capture/TLCaptureSession.h"

std::vector<std::shared_ptr<TLCaptureConnection>> TLCaptureOutput::connections() const {
    const auto session = this->session();
    if (!session)
        return {};
    // This is a copy, so the erasing below leaves the session's own list alone.
    auto connections = session->connections();
    std::erase_if(connections, [this](const auto& connection) { return connection->output().get() != this; });
    return connections;
}

std::shared_ptr<TLCaptureConnection> TLCaptureOutput::connectionWithMediaType(std::string_view mediaType) const {
    for (const auto& connection : connections())
        if (connection->mediaType() == mediaType)
            return connection;
    return nullptr;
}
