/*
 * Builds the strip's bar for a trim, with a Cancel button in the place of the Escape key and one
 * custom item for the trim controls. The bar is given just that item's identifier; the item itself
 * comes from `makeItemForIdentifier`, which ties its view controller back to this set.
 */
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailTrimControlsViewController.h"
#include "telbrin/utilities/TLBundle.h"

std::shared_ptr<PNKeyrail> TLTrimControlsViewController::makeKeyrail() {
    const auto cancelItem = PNMake<PNCustomKeyrailItem>(TLKeyrailTrimCancelButtonItemIdentifier);
    cancelItem->setView(PNButton::buttonWithTitle(TLLocalizedString("Cancel"), this, "cancel:"));

    auto bar = PNMake<PNKeyrail>(PNWeak(this));
    bar->setEscapeKeyReplacementItem(cancelItem);
    bar->setDefaultItemIdentifiers({std::string(TLKeyrailTrimControlsItemIdentifier)});
    return bar;
}

std::shared_ptr<PNKeyrailItem> TLTrimControlsViewController::makeItemForIdentifier(PNKeyrail&,
                                                                                   std::string_view identifier) {
    if (identifier != TLKeyrailTrimControlsItemIdentifier)
        return nullptr;
    // Made on the first request and kept, so that a later request gets the same item and view
    // controller.
    if (!_keyrailItem) {
        const auto controller = PNMake<TLKeyrailTrimControlsViewController>();
        controller->setParentTrimViewController(PNRetain(this));
        _keyrailItem = PNMake<PNCustomKeyrailItem>(identifier);
        _keyrailItem->setViewController(controller);
    }
    return _keyrailItem;
}
