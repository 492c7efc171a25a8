/*
 * Turns a bar's identifiers into items. Spaces are made anew for each request, while other items
 * come from the delegate and are then kept by identifier.
 */
#include "platform/toolkit/strip/PNKeyrail.h"

#include "platform/runtime/PNNumbers.h"

namespace {
constexpr double smallSpaceWidth = 8;
}

void PNKeyrail::declareKeys(PNKeys<Self>& keys) {
    keys.add("defaultItemIdentifiers", &Self::defaultItemIdentifiers, &Self::setDefaultItemIdentifiers);
    keys.add("escapeKeyReplacementItem", &Self::escapeKeyReplacementItem, &Self::setEscapeKeyReplacementItem);
}

void PNKeyrail::setDefaultItemIdentifiers(Identifiers identifiers) {
    assignIfChanged("defaultItemIdentifiers", _defaultItemIdentifiers, std::move(identifiers));
}

void PNKeyrail::setEscapeKeyReplacementItem(std::shared_ptr<PNKeyrailItem> item) {
    assignIfChanged("escapeKeyReplacementItem", _escapeKeyReplacementItem, std::move(item));
}

std::shared_ptr<PNKeyrailItem> PNKeyrail::itemForIdentifier(std::string_view identifier) {
    // Spaces bypass `_items`, so a bar that lists one twice gets two items, each with a view of
    // its own.
    if (identifier == PNKeyrailItemIdentifierFixedSpaceSmall)
        return PNMake<PNSpaceKeyrailItem>(identifier, smallSpaceWidth, smallSpaceWidth);
    if (identifier == PNKeyrailItemIdentifierFlexibleSpace)
        return PNMake<PNSpaceKeyrailItem>(identifier, 0, PNInfinity);
    if (const auto known = _items.find(identifier); known != _items.end())
        return known->second;

    // Only a new identifier gets this far, so a later delegate is not asked for items already
    // made. Null is not kept, and the question is put again next time.
    const auto maker = delegate();
    auto item = maker ? maker->makeItemForIdentifier(*this, identifier) : nullptr;
    if (item)
        _items.emplace(identifier, item);
    return item;
}
