/*
 * Works out which outputs to offer, which one the context is using, and what a choice does to the
 * context. The output in use is the context's own device or, with none picked, the fallback.
 * `choose` consults the same fallback to tell a real pick from a return to the default.
 */
#include "telbrin/routing/services/TLOutputDeviceList.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/utilities/TLBundle.h"

std::vector<TLOutputDeviceList::Entry> TLOutputDeviceList::entries() const {
    // May still be null when there is no default device; then no entry is marked as current.
    const auto current = _context->outputDevice() ? _context->outputDevice() : fallbackDevice();
    std::vector<Entry> entries;
    for (const auto& device : TLOutputDevice::connectedDevices())
        entries.push_back({device, current && current->isEqual(*device)});
    return entries;
}

std::string TLOutputDeviceList::heading() const {
    return TLLocalizedString(TLOutputDevice::connectedDevices().empty() ? "OUTPUT_DEVICE_LIST_EMPTY"
                                                                        : "OUTPUT_DEVICE_LIST_HEADING");
}

// What the context would use with nothing picked: the shared context's device, or the default one
// if the shared context has none or is this very context.
std::shared_ptr<TLOutputDevice> TLOutputDeviceList::fallbackDevice() const {
    const auto shared = TLOutputContext::sharedAudioPresentationContext();
    return _context != shared && shared->outputDevice() ? shared->outputDevice() : TLOutputDevice::defaultDevice();
}

bool TLOutputDeviceList::choose(const std::shared_ptr<TLOutputDevice>& device) {
    const auto fallback = fallbackDevice();
    // If the shared context plays to B and the default is A, choosing B for another context passes
    // null, while choosing A passes A.
    return _context->setOutputDevice(fallback && fallback->isEqual(*device) ? nullptr : device, _features);
}

PNObservation TLOutputDeviceList::discover(std::function<void()> handler) const {
    const auto session = PNMake<TLOutputDeviceDiscoverySession>(_features);
    session->setDiscoveryMode(TLOutputDeviceDiscoveryMode::Detailed);

    auto& center = PNNotificationCenter::defaultCenter();
    // Goes through the main queue, so the handler runs later and not inside the posting of the
    // notification.
    const auto notify = [handler = std::move(handler)](const PNNotification&) { PNQueue::main().async(handler); };
    const auto observations = std::make_shared<PNObservations>();
    *observations += center.observe(TLOutputDeviceDiscoverySessionAvailableOutputDevicesDidChangeNotification,
                                    session.get(), notify);
    *observations += center.observe(TLOutputContextOutputDeviceDidChangeNotification, nullptr, notify);
    // The closure owns the session, which would otherwise end with this function and stop the
    // discovery.
    return PNObservation([session, observations] { observations->clear(); });
}
