/*
 * Answers a bar's requests for items from a map keyed by identifier, and calls makeItem only for
 * an identifier that is not in it yet.
 */
#include "telbrin/strip/shared/TLStripProvider.h"

std::shared_ptr<PNKeyrailItem> TLStripProvider::makeItemForIdentifier(PNKeyrail&, std::string_view identifier) {
    if (auto item = madeItem<PNKeyrailItem>(identifier))
        return item;
    auto item = makeItem(identifier);
    // A null is passed on but not stored, so the next request for that identifier calls makeItem
    // again.
    if (item)
        _items.emplace(identifier, item);
    return item;
}

std::shared_ptr<PNKeyrail> TLStripProvider::makeBar(std::initializer_list<std::string_view> identifiers) {
    auto bar = PNMake<PNKeyrail>(PNWeak(this));
    bar->setDefaultItemIdentifiers({identifiers.begin(), identifiers.end()});
    return bar;
}

std::shared_ptr<PNKeyrailItem> TLStripProvider::makeCustomItem(std::string_view identifier,
                                                               std::shared_ptr<PNViewController> controller) {
    const auto item = PNMake<PNCustomKeyrailItem>(identifier);
    item->setViewController(std::move(controller));
    return item;
}
