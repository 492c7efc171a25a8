/*
 * Does the arithmetic on anchors, makes constraints by comparing them, and ties each layout item
 * to its node. Anchors are plain values, so the operators change copies, and a comparison gives a
 * new, inactive constraint rather than a truth value.
 */
#include "platform/toolkit/layout/PNLayoutItem.h"

#include "platform/toolkit/layout/private/PNLayoutNode.h"

PNLayoutAnchor PNLayoutAnchor::operator+(double offset) const {
    PNLayoutAnchor result = *this;
    result.constant += offset;
    return result;
}

PNLayoutAnchor PNLayoutAnchor::operator*(double factor) const {
    PNLayoutAnchor result = *this;
    result.multiplier *= factor;
    // An offset added earlier is scaled as well: (width + 10) * 2 is width * 2 + 20.
    result.constant *= factor;
    return result;
}

std::shared_ptr<PNLayoutConstraint> PNLayoutAnchor::operator==(const PNLayoutAnchor& other) const {
    return PNMake<PNLayoutConstraint>(*this, PNLayoutRelation::Equal, other);
}

std::shared_ptr<PNLayoutConstraint> PNLayoutAnchor::operator<=(const PNLayoutAnchor& other) const {
    return PNMake<PNLayoutConstraint>(*this, PNLayoutRelation::LessThanOrEqual, other);
}

std::shared_ptr<PNLayoutConstraint> PNLayoutAnchor::operator>=(const PNLayoutAnchor& other) const {
    return PNMake<PNLayoutConstraint>(*this, PNLayoutRelation::GreaterThanOrEqual, other);
}

PNLayoutItem::PNLayoutItem(PNView* view) : _layoutNode(std::make_shared<PNLayoutNode>(*this, view)) {}

PNLayoutItem::~PNLayoutItem() {
    // Constraints share the node and may keep it alive after the item, so it has to be told.
    _layoutNode->itemWillDie();
}

PNView* PNLayoutItem::nearestView() const {
    return _layoutNode->nearestView();
}

PNLayoutConstraints PNLayoutItem::pinEdgesTo(const PNLayoutItem& other) const {
    PNLayoutConstraints constraints{leftAnchor() == other.leftAnchor(), rightAnchor() == other.rightAnchor(),
                                    topAnchor() == other.topAnchor(), bottomAnchor() == other.bottomAnchor()};
    // Both items need a common view by now, or activation raises an exception.
    PNLayoutConstraint::activate(constraints);
    return constraints;
}
