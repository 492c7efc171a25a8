/*
 * Builds a fresh menu for each showing and stores every service in its own menu entry, from which
 * `chooseService` takes it back. The picker's delegate can replace the proposed list first, and
 * later names the delegate of the chosen service.
 */
#include "platform/toolkit/sharing/PNSharingServicePicker.h"

#include "platform/runtime/PNBundle.h"
#include "platform/toolkit/PNView.h"
#include "platform/toolkit/controls/PNMenu.h"

void PNSharingServicePicker::declareKeys(PNKeys<Self>& keys) {
    keys.action("chooseService:", &Self::chooseService);
}

void PNSharingServicePicker::showRelativeToRect(const DWRect& rect, PNView& view, PNRectEdge preferredEdge) {
    const auto self = PNRetain(this);
    PNSharingServices services = PNSharingService::sharingServicesForItems(_items);
    if (const auto delegate = _delegate.lock())
        services = delegate->sharingServicesForItems(*this, _items, std::move(services));

    const auto menu = PNMake<PNMenu>(PNBundle::builtIn().localizedString("Share"));
    for (const auto& service : services) {
        const auto item = menu->addItemWithTitle(service->title(), "chooseService:", this);
        item->setImage(service->image());
        item->setRepresentedObject(service);
    }
    if (services.empty())
        menu->addItemWithTitle(PNBundle::builtIn().localizedString("No Sharing Services", "No sharing services"));

    constexpr double gap = 4;
    // In a flipped view y grows downward: a rectangle from y 10 to 30 puts the corner at 34, and
    // in an unflipped view at 6.
    const DWPoint corner{preferredEdge == PNRectEdge::MaxX ? rect.maxX() : rect.minX(),
                         view.isFlipped() ? rect.maxY() + gap : rect.minY() - gap};
    menu->popUpMenuPositioningItem(nullptr, corner, &view);
}

void PNSharingServicePicker::chooseService(PNObject* sender) {
    const auto service = dynamic_cast<PNMenuItem&>(*sender).representedObject().as<std::shared_ptr<PNSharingService>>();
    // This must precede the start, or the first notice would be missed. The service holds its
    // delegate weakly, so somebody else has to own it.
    if (const auto delegate = _delegate.lock())
        service->setDelegate(delegate->delegateForSharingService(*this, *service));
    service->performWithItems(_items);
}
