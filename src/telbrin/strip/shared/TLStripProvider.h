#pragma once

#include "platform/toolkit/strip/PNKeyrail.h"

/// The base of the objects that build a bar for a control set or a host, who hands their `keyrail` on as its own. It
/// is the delegate of that bar and of the bars inside it, and makes each item once. Main thread.
class TLStripProvider : public PNResponder, public PNKeyrailDelegate {
    PN_OBJECT(TLStripProvider, PNResponder);

public:
    std::shared_ptr<PNKeyrailItem> makeItemForIdentifier(PNKeyrail& keyrail, std::string_view identifier) final;

protected:
    /// Null for an identifier that is not the provider's.
    virtual std::shared_ptr<PNKeyrailItem> makeItem(std::string_view identifier) = 0;

    /// A bar whose delegate is the provider.
    std::shared_ptr<PNKeyrail> makeBar(std::initializer_list<std::string_view> identifiers = {});
    static std::shared_ptr<PNKeyrailItem> makeCustomItem(std::string_view identifier,
                                                         std::shared_ptr<PNViewController> controller);

    /// Null until a bar has asked for it.
    template <class Item>
    std::shared_ptr<Item> madeItem(std::string_view identifier) const {
        const auto found = _items.find(identifier);
        return found == _items.end() ? nullptr : std::dynamic_pointer_cast<Item>(found->second);
    }

private:
    std::map<std::string, std::shared_ptr<PNKeyrailItem>, std::less<>> _items;
};
