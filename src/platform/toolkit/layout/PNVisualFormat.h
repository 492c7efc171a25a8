#pragma once

#include "platform/runtime/PNOptionSet.h"
#include "platform/toolkit/layout/PNLayoutConstraint.h"

enum class PNLayoutFormatOptions : unsigned {
    None = 0,
    // Each of these makes one attribute equal among all the items of the format. The bit is the attribute's number.
    AlignAllLeft = 1 << 1,
    AlignAllRight = 1 << 2,
    AlignAllTop = 1 << 3,
    AlignAllBottom = 1 << 4,
    AlignAllLeading = 1 << 5,
    AlignAllTrailing = 1 << 6,
    AlignAllCenterX = 1 << 9,
    AlignAllCenterY = 1 << 10,
    AlignAllLastBaseline = 1 << 11,
    AlignAllFirstBaseline = 1 << 12,
    /// A horizontal format runs from leading to trailing unless this is given.
    DirectionLeftToRight = 1 << 16,
};
PN_OPTION_SET(PNLayoutFormatOptions);

/// Makes constraints from pictures of a row or a column, over a set of named items and numbers:
///
///     const PNVisualFormat format({{"icon", icon}, {"title", title}}, {{"margin", 12}});
///     format.activate("H:|-(margin)-[icon(16)]-[title(>=40@499)]-(>=margin)-|");
///     format.activate("V:|[title]|");
///
/// `|` is the superview and `[name]` an item. `-` is the standard space: 8 between items, 20 to the superview.
/// A size or a space is a list of predicates: a relation (== if left out), a number, a metric or (for sizes) another
/// item, and an optional `@priority`. A malformed format raises `PNInvalidArgumentException`, which points at the
/// place.
class PNVisualFormat {
public:
    /// A view or a guide, however it is held. It must outlive the format object.
    struct Item {
        Item(const PNLayoutItem* item) : pointer(item) {} // NOLINT(google-explicit-constructor)
        template <class T>
        Item(const std::shared_ptr<T>& item) : pointer(item.get()) {} // NOLINT(google-explicit-constructor)

        const PNLayoutItem* pointer;
    };
    using Items = std::initializer_list<std::pair<const std::string, Item>>;
    using Metrics = std::initializer_list<std::pair<const std::string, double>>;

    explicit PNVisualFormat(Items items, Metrics metrics = {}) : _items(items), _metrics(metrics) {}

    /// The constraints, not yet active.
    [[nodiscard]] PNLayoutConstraints constraints(std::string_view format, PNLayoutFormatOptions options = {}) const;
    /// The constraints, activated.
    PNLayoutConstraints activate(std::string_view format, PNLayoutFormatOptions options = {}) const;

private:
    class Parser;

    std::map<std::string, Item, std::less<>> _items;
    std::map<std::string, double, std::less<>> _metrics;
};
