#pragma once

#include "platform/toolkit/layout/PNLayoutTypes.h"

class PNLayoutItem;
class PNView;
struct PNLayoutNode;

/// One side of a constraint: `attribute of item * multiplier + constant`, or a plain number. Comparing two anchors
/// makes a constraint, which is not yet active:
///
///     PNLayoutConstraint::activate({
///         label->leftAnchor() == icon->rightAnchor() + 8,
///         label->widthAnchor() <= widthAnchor() * 0.5,
///         (icon->widthAnchor() == 16)->withPriority(499),
///     });
///
/// The left side is a bare attribute. An anchor is a temporary: it does not keep its item alive.
struct PNLayoutAnchor {
    PNLayoutAnchor(double constant) : multiplier(0), constant(constant) {} // NOLINT(google-explicit-constructor)
    PNLayoutAnchor(const PNLayoutItem& item, PNLayoutAttribute attribute) : item(&item), attribute(attribute) {}

    PNLayoutAnchor operator+(double offset) const;
    PNLayoutAnchor operator-(double offset) const { return *this + -offset; }
    PNLayoutAnchor operator*(double factor) const;

    [[nodiscard]] std::shared_ptr<PNLayoutConstraint> operator==(const PNLayoutAnchor& other) const;
    [[nodiscard]] std::shared_ptr<PNLayoutConstraint> operator<=(const PNLayoutAnchor& other) const;
    [[nodiscard]] std::shared_ptr<PNLayoutConstraint> operator>=(const PNLayoutAnchor& other) const;

    const PNLayoutItem* item = nullptr;
    PNLayoutAttribute attribute = PNLayoutAttribute::NotAnAttribute;
    double multiplier = 1;
    double constant = 0;
};

/// What constraints place: a view or a layout guide. Main thread only.
class PNLayoutItem {
public:
    PNLayoutItem(const PNLayoutItem&) = delete;
    PNLayoutItem& operator=(const PNLayoutItem&) = delete;

    PNLayoutAnchor anchor(PNLayoutAttribute attribute) const { return {*this, attribute}; }
    PNLayoutAnchor leftAnchor() const { return anchor(PNLayoutAttribute::Left); }
    PNLayoutAnchor rightAnchor() const { return anchor(PNLayoutAttribute::Right); }
    PNLayoutAnchor topAnchor() const { return anchor(PNLayoutAttribute::Top); }
    PNLayoutAnchor bottomAnchor() const { return anchor(PNLayoutAttribute::Bottom); }
    PNLayoutAnchor leadingAnchor() const { return anchor(PNLayoutAttribute::Leading); }
    PNLayoutAnchor trailingAnchor() const { return anchor(PNLayoutAttribute::Trailing); }
    PNLayoutAnchor widthAnchor() const { return anchor(PNLayoutAttribute::Width); }
    PNLayoutAnchor heightAnchor() const { return anchor(PNLayoutAttribute::Height); }
    PNLayoutAnchor centerXAnchor() const { return anchor(PNLayoutAttribute::CenterX); }
    PNLayoutAnchor centerYAnchor() const { return anchor(PNLayoutAttribute::CenterY); }
    PNLayoutAnchor firstBaselineAnchor() const { return anchor(PNLayoutAttribute::FirstBaseline); }
    PNLayoutAnchor lastBaselineAnchor() const { return anchor(PNLayoutAttribute::LastBaseline); }

    /// Activates and returns the four constraints that give this item the edges of `other`. With the superview, that
    /// is "H:|[item]|" and "V:|[item]|".
    PNLayoutConstraints pinEdgesTo(const PNLayoutItem& other) const;

    /// The view itself, or the view that owns the guide.
    PNView* nearestView() const;

    /// The layout system's record of this item.
    PNLayoutNode& layoutNode() const { return *_layoutNode; }

protected:
    /// `view` is this object, or null for a guide.
    explicit PNLayoutItem(PNView* view);
    ~PNLayoutItem();

private:
    friend class PNLayoutConstraint;

    std::shared_ptr<PNLayoutNode> _layoutNode;
};
