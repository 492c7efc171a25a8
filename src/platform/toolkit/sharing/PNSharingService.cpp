/*
 * Finds the desktop's services for some items and carries a share from the delegate's first notice
 * to its last. `performWithItems` announces the share and calls the virtual `share`; an override
 * of that must itself reach `didFinishSharing`, or the delegate never hears the outcome.
 */
#include "platform/toolkit/sharing/PNSharingService.h"

#include "platform/toolkit/sharing/private/EmailSharingService.h"

#include <algorithm>

PNSharingServices PNSharingService::sharingServicesForItems(const PNSharingItems& items) {
    // One empty URL rules out the whole list, not just itself.
    if (items.empty() || std::ranges::any_of(items, &PNURL::isEmpty) || !EmailSharingService::isAvailable())
        return {};
    return {PNMake<EmailSharingService>()};
}

void PNSharingService::performWithItems(const PNSharingItems& items) {
    // The delegate or handler may drop the last outside reference to this service.
    const auto self = PNRetain(this);
    if (const auto observer = delegate())
        observer->sharingServiceWillShareItems(*this, items);
    share(items);
}

void PNSharingService::share(const PNSharingItems& items) {
    if (_handler)
        _handler(items);
    didFinishSharing(items, nullptr);
}

void PNSharingService::didFinishSharing(const PNSharingItems& items, const std::shared_ptr<PNError>& error) {
    const auto observer = delegate();
    if (observer && error)
        observer->sharingServiceDidFailToShareItems(*this, items, error);
    else if (observer)
        observer->sharingServiceDidShareItems(*this, items);
}
