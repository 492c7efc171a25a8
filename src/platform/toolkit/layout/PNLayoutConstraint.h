#pragma once

#include "platform/runtime/PNObject.h"
#include "platform/toolkit/layout/PNLayoutItem.h"

/// A linear relation between two items: `first.attribute (relation) second.attribute * multiplier + constant`.
/// Make one by comparing anchors (see `PNLayoutAnchor`) or from a `PNVisualFormat`. Main thread only.
///
/// While it is active a constraint is owned by a view that contains both items. It does not own them, and it becomes
/// inactive when one of them leaves that view. A required constraint that conflicts with earlier ones is logged with
/// them, and then holds as nearly as it can.
///
/// Keys: "constant" (bindable and animatable).
class PNLayoutConstraint : public PNObject {
    PN_OBJECT(PNLayoutConstraint, PNObject);

public:
    /// Raises `PNInvalidArgumentException` for attributes that cannot be related and numbers that are not finite.
    PNLayoutConstraint(const PNLayoutAnchor& first, PNLayoutRelation relation, const PNLayoutAnchor& second);
    ~PNLayoutConstraint() override;

    static void activate(const PNLayoutConstraints& constraints);
    static void deactivate(const PNLayoutConstraints& constraints);

    /// Null once the item is gone.
    PNLayoutItem* firstItem() const;
    PNLayoutAttribute firstAttribute() const { return _firstAttribute; }
    PNLayoutRelation relation() const { return _relation; }
    PNLayoutItem* secondItem() const;
    PNLayoutAttribute secondAttribute() const { return _secondAttribute; }
    double multiplier() const { return _multiplier; }

    double constant() const { return _constant; }
    /// A value that is not finite is logged and ignored.
    void setConstant(double constant);

    PNLayoutPriority priority() const { return _priority; }
    /// From 1 to `PNLayoutPriorityRequired`, the default. It may change while the constraint is active.
    void setPriority(PNLayoutPriority priority);
    /// Sets the priority and returns this constraint, for use in a list.
    std::shared_ptr<PNLayoutConstraint> withPriority(PNLayoutPriority priority);

    bool isActive() const { return _holder != nullptr; }
    /// Activating hands the constraint to the items' nearest common view; without one it raises `PNGenericException`.
    void setActive(bool isActive);

    std::string description() const override;

private:
    friend struct PNLayoutNode;

    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<PNLayoutNode> _first;
    std::shared_ptr<PNLayoutNode> _second;
    PNLayoutNode* _holder = nullptr;
    PNLayoutAttribute _firstAttribute;
    PNLayoutAttribute _secondAttribute;
    PNLayoutRelation _relation;
    double _multiplier;
    double _constant;
    PNLayoutPriority _priority = PNLayoutPriorityRequired;
};

/// Appends one list of constraints to another.
PNLayoutConstraints& operator+=(PNLayoutConstraints& list, const PNLayoutConstraints& more);
