/*
 * Gathers the linear equations that describe the layout of a tree of views. The constructor fixes
 * the root's size and walks the subtree; views that do not translate their mask, and guides, bring
 * in their own equations, while other views join when a constraint refers to them. Each constraint
 * is written as terms plus a constant, compared with zero and measured from a corner of the view
 * that holds it. A number unique to each gathering marks the nodes already included, so none adds
 * its equations twice.
 */
#include "platform/toolkit/layout/private/PNLayoutEquations.h"

#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/private/AutoresizingShares.h"

#include <algorithm>
#include <cmath>

namespace {

using Part = PNLayoutEquations::Part;
using enum PNLayoutRelation;

// Raising this number makes the marks of earlier gatherings stale, so no node needs to be reset.
std::uint64_t lastGathering = 0;

// A guide has no view, and so no insets.
PNEdgeInsets insetsOf(const PNLayoutNode& node) {
    return node.view ? node.view->alignmentRectInsets() : PNEdgeInsets{};
}

bool isDirectional(PNLayoutAttribute attribute) {
    return attribute == PNLayoutAttribute::Leading || attribute == PNLayoutAttribute::Trailing;
}

/// Adds attributes to an equation, measured from the top left corner of the view that holds the constraint.
class AttributeWriter {
public:
    AttributeWriter(PNLayoutSolver::Constraint& equation, const PNView& holder, bool isMirrored)
        : _equation(equation), _holder(holder.layoutNode()), _isMirrored(isMirrored) {}

    // Adds the attribute's value times the factor to the equation. The variables describe frames
    // while attributes describe alignment rectangles, so the insets go into the constant.
    void add(const PNLayoutNode& node, PNLayoutAttribute attribute, double factor) {
        const PNEdgeInsets insets = insetsOf(node);
        switch (attribute) {
            using enum PNLayoutAttribute;
        case NotAnAttribute: return;
        case Width: return addLength(node, Part::Width, insets.left + insets.right, factor);
        case Height: return addLength(node, Part::Height, insets.top + insets.bottom, factor);
        case Left: return addHorizontal(node, insets, 0, factor);
        case Right: return addHorizontal(node, insets, 1, factor);
        // In a mirrored equation leading is the right edge, and addHorizontal() then measures from
        // the holder's right.
        case Leading: return addHorizontal(node, insets, _isMirrored ? 1 : 0, factor);
        case Trailing: return addHorizontal(node, insets, _isMirrored ? 0 : 1, factor);
        case CenterX: return addHorizontal(node, insets, 0.5, factor);
        case Top: return addVertical(node, insets, 0, factor);
        case Bottom: return addVertical(node, insets, 1, factor);
        case CenterY: return addVertical(node, insets, 0.5, factor);
        case FirstBaseline:
            // Without an offset from the top, the first baseline is taken to be the last one.
            if (const auto offset = node.view ? node.view->firstBaselineOffsetFromTop() : std::nullopt) {
                _equation.constant += *offset * factor;
                return addVertical(node, insets, 0, factor);
            }
            [[fallthrough]];
        case LastBaseline:
            _equation.constant -= (node.view ? node.view->baselineOffsetFromBottom() : 0) * factor;
            return addVertical(node, insets, 1, factor);
        }
    }

private:
    // Merges terms of the same variable. A sum may come to zero here, and addConstraint() removes
    // such terms at the end.
    void addTerm(const PNLayoutNode& node, Part part, double coefficient) {
        const auto variable = PNLayoutEquations::variable(node, part);
        const auto term = std::ranges::find(_equation.terms, variable, &PNLayoutSolver::Term::variable);
        if (term != _equation.terms.end())
            term->coefficient += coefficient;
        else if (coefficient != 0)
            _equation.terms.push_back({variable, coefficient});
    }

    void addLength(const PNLayoutNode& node, Part part, double inset, double factor) {
        addTerm(node, part, factor);
        _equation.constant -= inset * factor;
    }

    /// The place that lies `fraction` of the way from the left of the alignment rectangle to its right.
    void addHorizontal(const PNLayoutNode& node, const PNEdgeInsets& insets, double fraction, double factor) {
        // Mirrored places count from the holder's right edge, so positive constants still lead
        // inwards. With a holder 200 wide and an item at x 150 with width 30 and no insets,
        // leading is 200 - 180 = 20.
        if (_isMirrored) {
            addTerm(_holder, Part::Width, factor);
            factor = -factor;
        }
        _equation.constant += insets.left * factor;
        // With width 100 and insets of 10 on the left and 20 on the right, the centre lies at 10 +
        // 0.5 * 70 = 45.
        addLength(node, Part::Width, insets.left + insets.right, fraction * factor);
        // Sums the origins up to the holder, whose own x is left out because it is the reference.
        // The node must lie within the holder, or the climb would run out of parents.
        for (const PNLayoutNode* step = &node; step != &_holder; step = &step->parent()->layoutNode())
            addTerm(*step, Part::X, factor);
    }

    /// Likewise from the top to the bottom.
    void addVertical(const PNLayoutNode& node, const PNEdgeInsets& insets, double fraction, double factor) {
        _equation.constant += insets.top * factor;
        addLength(node, Part::Height, insets.top + insets.bottom, fraction * factor);
        for (const PNLayoutNode* step = &node; step != &_holder; step = &step->parent()->layoutNode()) {
            // The equation measures downwards. In a flipped parent y already does; otherwise the
            // distance from the top is the parent's height less y and height, so height 30 at y 10
            // in a parent 100 high gives 100 - 10 - 30 = 60.
            if (step->parent()->isFlipped()) {
                addTerm(*step, Part::Y, factor);
                continue;
            }
            addTerm(step->parent()->layoutNode(), Part::Height, factor);
            addTerm(*step, Part::Y, -factor);
            addTerm(*step, Part::Height, -factor);
        }
    }

    PNLayoutSolver::Constraint& _equation;
    const PNLayoutNode& _holder;
    bool _isMirrored;
};

} // namespace

PNLayoutEquations::PNLayoutEquations(PNView& root, DWSize size, PNLayoutPriority sizePriority, bool isRootFlexible)
    : _number(++lastGathering) {
    PNLayoutNode& node = root.layoutNode();
    // Marking the root up front ends the climb in include(), which would otherwise go on to the
    // root's parent.
    node.lastGathering = _number;
    addBound(node, Part::Width, Equal, size.width, sizePriority);
    addBound(node, Part::Height, Equal, size.height, sizePriority);
    if (isRootFlexible)
        addIntrinsicSize(node);
    gather(root);
}

void PNLayoutEquations::gather(PNView& view) {
    PNLayoutNode& node = view.layoutNode();
    if (!node.translatesMask)
        include(node);
    for (const auto& guide : node.guides)
        include(guide->layoutNode());
    for (const auto& subview : view.subviews())
        gather(*subview);
    for (const auto& constraint : node.constraints)
        addConstraint(*constraint, view);
}

/// A view that keeps its own frame comes in only when a constraint depends on it.
void PNLayoutEquations::include(PNLayoutNode& node) {
    if (std::exchange(node.lastGathering, _number) == _number)
        return;
    // Parents come first because a mask ties the view to its superview's size, and positions are
    // summed through every parent up to the holder.
    include(node.parent()->layoutNode());
    if (node.translatesMask)
        return addMask(node);
    addGivenFrame(node);
    if (node.view)
        addIntrinsicSize(node);
}

void PNLayoutEquations::addMask(const PNLayoutNode& node) {
    const PNView& superview = *node.parent();
    const DWRect frame = node.view->frame();
    const DWSize outer = superview.frame().size;

    // The deeper view gives way first, so that contents which overflow do not disturb their neighbours.
    PNLayoutPriority priority = fixedFramePriority;
    // Each ancestor takes off 0.001, so a view with three ancestors ranks 0.003 below the fixed
    // frame priority.
    for (const PNView* ancestor = &superview; ancestor; ancestor = ancestor->superview())
        priority -= 0.001;

    // States that part = value + share * (outerPart - outerValue). A width of 60 with share 0.75
    // in a superview 200 wide becomes 60 + 0.75 * 40 = 90 when the superview grows to 240.
    const auto follow = [&](Part part, double value, Part outerPart, double outerValue, double share) {
        // The reference points into the growing list, so the extra term must be added before
        // another bound is appended.
        Equation& equation = addBound(node, part, Equal, value - outerValue * share, priority);
        if (share != 0)
            equation.terms.push_back({variable(superview.layoutNode(), outerPart), -share});
    };
    const AutoresizingShares across(node.view->autoresizingMask(), frame, outer, PNLayoutOrientation::Horizontal);
    const AutoresizingShares upright(node.view->autoresizingMask(), frame, outer, PNLayoutOrientation::Vertical);
    follow(Part::X, frame.minX(), Part::Width, outer.width, across.origin);
    follow(Part::Width, frame.width(), Part::Width, outer.width, across.length);
    follow(Part::Y, frame.minY(), Part::Height, outer.height, upright.origin);
    follow(Part::Height, frame.height(), Part::Height, outer.height, upright.length);
}

// Only the limits against negative sizes are required. The given size and origin have priorities
// of their own, so that constraints can override them.
void PNLayoutEquations::addGivenFrame(const PNLayoutNode& node) {
    addBound(node, Part::Width, GreaterThanOrEqual, 0, PNLayoutPriorityRequired);
    addBound(node, Part::Height, GreaterThanOrEqual, 0, PNLayoutPriorityRequired);
    addBound(node, Part::Width, Equal, node.givenFrame.width(), givenSizePriority);
    addBound(node, Part::Height, Equal, node.givenFrame.height(), givenSizePriority);
    addBound(node, Part::X, Equal, node.givenFrame.minX(), givenOriginPriority);
    addBound(node, Part::Y, Equal, node.givenFrame.minY(), givenOriginPriority);
}

void PNLayoutEquations::addIntrinsicSize(PNLayoutNode& node) {
    if (!node.cachedIntrinsicSize)
        node.cachedIntrinsicSize = node.view->intrinsicContentSize();
    const auto add = [&](Part part, std::size_t axis, double length, double inset) {
        // Written as a negation so that NaN is turned away along with negative lengths. A length
        // of 0 still adds both bounds.
        if (!(length >= 0))
            return;
        // Two bounds let shrinking and growing be resisted with different strength. The insets
        // turn the content's length into the frame's: 80 with insets of 2 on both sides gives 84.
        addBound(node, part, GreaterThanOrEqual, length + inset, node.compressionResistance[axis]);
        addBound(node, part, LessThanOrEqual, length + inset, node.hugging[axis]);
    };
    const PNEdgeInsets insets = insetsOf(node);
    add(Part::Width, 0, node.cachedIntrinsicSize->width, insets.left + insets.right);
    add(Part::Height, 1, node.cachedIntrinsicSize->height, insets.top + insets.bottom);
}

void PNLayoutEquations::addConstraint(const PNLayoutConstraint& constraint, const PNView& holder) {
    const bool isMirrored =
        (isDirectional(constraint.firstAttribute()) || isDirectional(constraint.secondAttribute())) &&
        holder.userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft;
    // Everything moves to one side: first - multiplier * second - constant, compared with 0.
    Equation equation{{{}, -constraint.constant(), constraint.relation(), constraint.priority()}, &constraint};
    equation.terms.reserve(6);
    AttributeWriter writer(equation, holder, isMirrored);

    // May append equations of its own, so this one stays a local until it is complete.
    include(constraint.firstItem()->layoutNode());
    writer.add(constraint.firstItem()->layoutNode(), constraint.firstAttribute(), 1);
    if (const PNLayoutItem* second = constraint.secondItem()) {
        include(second->layoutNode());
        writer.add(second->layoutNode(), constraint.secondAttribute(), -constraint.multiplier());
    }
    // Terms can cancel out, as the holder's width does when two mirrored edges are set equal with
    // multiplier 1.
    std::erase_if(equation.terms, [](const auto& term) { return term.coefficient == 0; });
    _equations.push_back(std::move(equation));
}

// Writes part - value, compared with 0, and sets no source, so a conflict report calls it a limit
// on the item's own size. The returned reference is good only until the next equation is appended.
PNLayoutEquations::Equation& PNLayoutEquations::addBound(const PNLayoutNode& node, Part part, PNLayoutRelation relation,
                                                         double value, PNLayoutPriority priority) {
    return _equations.emplace_back(Equation{{{{variable(node, part), 1}}, -value, relation, priority}});
}
