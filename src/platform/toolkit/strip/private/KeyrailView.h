#pragma once

#include "platform/toolkit/strip/PNKeyrail.h"

/// Lays the items of a bar out in a row, and keeps up with the bar. An item that stays in the bar stays in place, so
/// its controller does not disappear in between.
class KeyrailView : public PNView {
    PN_OBJECT(KeyrailView, PNView);

public:
    enum class Width {
        /// Items that can stretch fill the view, and those that do not fit run over its trailing edge.
        Given,
        OfItems,
    };

    static constexpr double itemSpacing = 8;

    explicit KeyrailView(Width width) : _width(width) {}

    const std::shared_ptr<PNKeyrail>& shownKeyrail() const { return _keyrail; }
    void showKeyrail(std::shared_ptr<PNKeyrail> keyrail);

protected:
    void didConstruct() override;

private:
    using Items = std::vector<std::shared_ptr<PNKeyrailItem>>;

    Items itemsOfBar() const;
    void reload();
    PNLayoutConstraints constraintsForRow() const;

    const Width _width;
    std::shared_ptr<PNKeyrail> _keyrail;
    Items _items;
    PNLayoutConstraints _rowConstraints;
    PNObservations _observations;
};
