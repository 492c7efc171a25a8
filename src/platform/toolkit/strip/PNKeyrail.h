#pragma once

#include "platform/toolkit/strip/PNKeyrailItem.h"

// Items that the strip makes itself, and that a bar may list more than once.
inline constexpr std::string_view PNKeyrailItemIdentifierFixedSpaceSmall = "PNKeyrailItemIdentifierFixedSpaceSmall";
inline constexpr std::string_view PNKeyrailItemIdentifierFlexibleSpace = "PNKeyrailItemIdentifierFlexibleSpace";

class PNKeyrailDelegate {
public:
    /// Null for an identifier that it does not know, which then takes no room.
    virtual std::shared_ptr<PNKeyrailItem> makeItemForIdentifier(PNKeyrail& keyrail, std::string_view identifier) = 0;

protected:
    ~PNKeyrailDelegate() = default;
};

/// A *bar*: the row of items that a responder offers to the control strip. See `PNResponder::keyrail` and
/// `PNKeyrailWindow`. It only lists identifiers, and asks its delegate for each item when that is first shown.
///
/// Keys: "defaultItemIdentifiers", "escapeKeyReplacementItem". Main thread.
class PNKeyrail : public PNObject {
    PN_OBJECT(PNKeyrail, PNObject);

public:
    using Identifiers = std::vector<std::string>;

    explicit PNKeyrail(std::weak_ptr<PNKeyrailDelegate> delegate = {}) : _delegate(std::move(delegate)) {}

    std::shared_ptr<PNKeyrailDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<PNKeyrailDelegate> delegate) { _delegate = std::move(delegate); }

    /// From leading to trailing.
    const Identifiers& defaultItemIdentifiers() const { return _defaultItemIdentifiers; }
    void setDefaultItemIdentifiers(Identifiers identifiers);
    /// Stands before the others: the way out of whatever the bar is for.
    const std::shared_ptr<PNKeyrailItem>& escapeKeyReplacementItem() const { return _escapeKeyReplacementItem; }
    void setEscapeKeyReplacementItem(std::shared_ptr<PNKeyrailItem> item);

    /// The bar keeps what its delegate has made.
    std::shared_ptr<PNKeyrailItem> itemForIdentifier(std::string_view identifier);

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::weak_ptr<PNKeyrailDelegate> _delegate;
    Identifiers _defaultItemIdentifiers;
    std::shared_ptr<PNKeyrailItem> _escapeKeyReplacementItem;
    std::map<std::string, std::shared_ptr<PNKeyrailItem>, std::less<>> _items;
};
