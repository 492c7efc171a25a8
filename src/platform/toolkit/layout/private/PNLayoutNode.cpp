/*
 * Keeps each constraint on the list of at most one node and its `_holder` pointer in step with
 * that list. Moving a constraint, or releasing one singly, marks the tree for a new solve.
 */
#include "platform/toolkit/layout/private/PNLayoutNode.h"

#include "platform/runtime/PNFormat.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/private/PNLayoutEngine.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"

#include <algorithm>

namespace {
std::uint64_t lastSerial = 0;
}

PNLayoutNode::PNLayoutNode(PNLayoutItem& item, PNView* view)
    : item(&item), view(view), serial(++lastSerial), translatesMask(view != nullptr) {}

// Defined here, where `PNLayoutEngine` is included, because the `unique_ptr` to it cannot be
// destroyed while the type is incomplete.
PNLayoutNode::~PNLayoutNode() = default;

bool PNLayoutNode::isWithin(const PNView& ancestor) const {
    return nearestView() && nearestView()->isDescendantOf(&ancestor);
}

std::string PNLayoutNode::name() const {
    if (view && !view->identifier().empty())
        return view->identifier();
    return PNFormat("%@#%d", view ? view->className() : std::string_view(item ? "PNLayoutGuide" : "(gone)"), serial);
}

void PNLayoutNode::hold(PNLayoutConstraint& constraint) {
    if (constraint._holder == this)
        return;
    // Retained before the old holder lets go, since that holder's reference may be the last.
    auto retained = PNRetain(&constraint);
    if (constraint._holder)
        constraint._holder->release(constraint);
    constraint._holder = this;
    constraints.push_back(std::move(retained));
    PNLayoutSystem::setNeedsSolve(*view);
}

void PNLayoutNode::release(PNLayoutConstraint& constraint) {
    constraint._holder = nullptr;
    // The constraint must be in the list: what `find` returns is erased unchecked.
    constraints.erase(std::ranges::find(constraints, &constraint, [](const auto& held) { return held.get(); }));
    PNLayoutSystem::setNeedsSolve(*view);
}

// Requests no solve itself; `viewWillLeaveSuperview` does so after visiting every ancestor.
void PNLayoutNode::releaseConstraintsInvolving(const PNView& subtree) {
    std::erase_if(constraints, [&](const auto& constraint) {
        if (!constraint->_first->isWithin(subtree) && !(constraint->_second && constraint->_second->isWithin(subtree)))
            return false;
        constraint->_holder = nullptr;
        return true;
    });
}

void PNLayoutNode::itemWillDie() {
    item = nullptr;
    view = nullptr;
    engine.reset();
    for (const auto& constraint : std::exchange(constraints, {}))
        constraint->_holder = nullptr;
    // Guides are shared and may outlive the view, so their pointer to it is cleared.
    for (const auto& guide : std::exchange(guides, {}))
        guide->layoutNode().owningView = nullptr;
}
