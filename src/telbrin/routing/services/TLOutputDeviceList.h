#pragma once

#include "platform/media/routing/TLOutputContext.h"
#include "platform/media/routing/TLOutputDeviceDiscoverySession.h"

/// The outputs that a user is offered for one output context, and what choosing one of them does. Main thread.
class TLOutputDeviceList {
public:
    struct Entry {
        std::shared_ptr<TLOutputDevice> device;
        /// The context's sound goes there now, picked or not.
        bool isCurrent = false;
    };

    TLOutputDeviceList(std::shared_ptr<TLOutputContext> context, TLOutputDeviceFeatures features)
        : _context(std::move(context)), _features(features) {}

    std::vector<Entry> entries() const;
    /// What stands above the entries, or in their place when there are none.
    std::string heading() const;

    /// Sends the sound there, and answers whether it could. Choosing the output that the context would use anyway
    /// leaves it with no device picked, so that it follows the system again.
    bool choose(const std::shared_ptr<TLOutputDevice>& device);

    /// Discovers in detail, and calls `handler` on the main queue when the entries may have changed.
    PNObservation discover(std::function<void()> handler) const;

private:
    std::shared_ptr<TLOutputDevice> fallbackDevice() const;

    std::shared_ptr<TLOutputContext> _context;
    TLOutputDeviceFeatures _features;
};
