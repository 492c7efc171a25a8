/*
 * Checks and describes constraints, and moves them in and out of the view that holds them. A
 * constraint keeps the layout nodes of its items rather than the items, and so can outlast them.
 * Activation looks for the nearest view that contains both items and has its node hold the
 * constraint. The holder is also what marks a constraint as active, and changes to the constant or
 * the priority ask for a new solution only while there is one.
 */
#include "platform/toolkit/layout/PNLayoutConstraint.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"
#include "platform/toolkit/layout/private/PNLayoutNode.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"

#include <cmath>

namespace {

using enum PNLayoutAttribute;

enum class Kind { Number, Length, Vertical, Absolute, Directional, Middle };

// The attributes not named here, such as Top and CenterY, count as vertical.
Kind kindOf(PNLayoutAttribute attribute) {
    switch (attribute) {
    case NotAnAttribute: return Kind::Number;
    case Width:
    case Height: return Kind::Length;
    case Left:
    case Right: return Kind::Absolute;
    case Leading:
    case Trailing: return Kind::Directional;
    case CenterX: return Kind::Middle;
    default: return Kind::Vertical;
    }
}

// Only a length can be set against a plain number: width == 100 passes and left == 100 does not.
// Left and leading do not mix, since leading depends on the layout direction, but CenterX goes
// with either.
bool canRelate(Kind first, Kind second) {
    switch (first) {
    case Kind::Number: return false;
    case Kind::Length: return second == Kind::Length || second == Kind::Number;
    case Kind::Vertical: return second == first;
    case Kind::Middle: return second == first || second == Kind::Absolute || second == Kind::Directional;
    default: return second == first || second == Kind::Middle;
    }
}

// The names are indexed by the attribute's value, so their order has to follow the enumeration.
std::string describe(const PNLayoutNode& node, PNLayoutAttribute attribute) {
    static constexpr const char* names[] = {"",        "left",         "right",        "top",    "bottom",
                                            "leading", "trailing",     "width",        "height", "centerX",
                                            "centerY", "lastBaseline", "firstBaseline"};
    return node.name() + "." + names[static_cast<int>(attribute)];
}

} // namespace

void PNLayoutConstraint::declareKeys(PNKeys<Self>& keys) {
    keys.add("constant", &Self::constant, &Self::setConstant);
}

PNLayoutConstraint::PNLayoutConstraint(const PNLayoutAnchor& first, PNLayoutRelation relation,
                                       const PNLayoutAnchor& second)
    : _first(first.item ? first.item->_layoutNode : nullptr), _second(second.item ? second.item->_layoutNode : nullptr),
      _firstAttribute(first.attribute), _secondAttribute(second.attribute), _relation(relation),
      _multiplier(second.multiplier), _constant(second.constant) {
    // Factors and offsets belong on the right, so an anchor multiplied by 2 on the left is
    // refused.
    if (!_first || first.multiplier != 1 || first.constant != 0)
        throw PNInvalidArgumentException("The left side of a constraint must be a bare attribute");
    // Checked in the body, when the members that the description reads have been set.
    if (!canRelate(kindOf(_firstAttribute), kindOf(_secondAttribute)))
        throw PNInvalidArgumentException("These attributes cannot be related: " + Self::description());
    if (!std::isfinite(_multiplier) || !std::isfinite(_constant))
        throw PNInvalidArgumentException("A constraint's numbers must be finite: " + Self::description());
}

PNLayoutConstraint::~PNLayoutConstraint() = default;

void PNLayoutConstraint::activate(const PNLayoutConstraints& constraints) {
    for (const auto& constraint : constraints)
        constraint->setActive(true);
}

void PNLayoutConstraint::deactivate(const PNLayoutConstraints& constraints) {
    // A copy, since the list may be the holder's own.
    for (const auto& constraint : PNLayoutConstraints(constraints))
        constraint->setActive(false);
}

PNLayoutItem* PNLayoutConstraint::firstItem() const {
    return _first->item;
}

PNLayoutItem* PNLayoutConstraint::secondItem() const {
    return _second ? _second->item : nullptr;
}

void PNLayoutConstraint::setConstant(double constant) {
    if (!std::isfinite(constant))
        return PNLayoutSystem::report(PNFormat("Ignoring the constant %g for %@", constant, description()));
    // Lives to the end of the method, so that the new value is stored within its lifetime.
    auto change = changing("constant");
    if (std::exchange(_constant, constant) != constant && _holder)
        PNLayoutSystem::setNeedsSolve(*_holder->view);
}

void PNLayoutConstraint::setPriority(PNLayoutPriority priority) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(priority >= 1 && priority <= PNLayoutPriorityRequired))
        throw PNInvalidArgumentException(PNFormat("The priority %g is not between 1 and 1000", priority));
    if (std::exchange(_priority, priority) != priority && _holder)
        PNLayoutSystem::setNeedsSolve(*_holder->view);
}

std::shared_ptr<PNLayoutConstraint> PNLayoutConstraint::withPriority(PNLayoutPriority priority) {
    setPriority(priority);
    return PNRetain(this);
}

void PNLayoutConstraint::setActive(bool isActive) {
    if (isActive == this->isActive())
        return;
    // The holder owns an active constraint and may have the last reference to it, so nothing here
    // is touched after the release.
    if (!isActive)
        return _holder->release(*this);

    // With one item its nearest view is the holder. With two it is their shared ancestor, and
    // there is none if either is outside a view or they are in separate trees.
    PNView* holder = _first->nearestView();
    if (holder && _second)
        holder = _second->nearestView() ? holder->ancestorSharedWithView(_second->nearestView()) : nullptr;
    if (!holder)
        throw PNGenericException("No view contains the items of " + description());
    holder->layoutNode().hold(*this);
}

// Gives text such as "box.width == pane.width * 0.5 - 8 @750". A multiplier of 1, a constant of 0
// beside a second item and the required priority are left out.
std::string PNLayoutConstraint::description() const {
    static constexpr const char* relations[] = {" <= ", " == ", " >= "};
    // The relations count from -1 for "less than or equal", hence the added 1.
    std::string text = describe(*_first, _firstAttribute) + relations[static_cast<int>(_relation) + 1];
    if (_second) {
        text += describe(*_second, _secondAttribute);
        if (_multiplier != 1)
            text += PNFormat(" * %g", _multiplier);
        if (_constant != 0)
            text += PNFormat(" %@ %g", _constant < 0 ? "-" : "+", std::abs(_constant));
    } else
        text += PNFormat("%g", _constant);
    return _priority < PNLayoutPriorityRequired ? text + PNFormat(" @%g", _priority) : text;
}

PNLayoutConstraints& operator+=(PNLayoutConstraints& list, const PNLayoutConstraints& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}
