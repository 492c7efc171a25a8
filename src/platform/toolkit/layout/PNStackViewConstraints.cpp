// The constraints by which a stack view places its views.

#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/PNStackView.h"

#include <algorithm>

namespace {

using enum PNLayoutOrientation;

/// Above the usual hugging, and below what a caller would choose in order to place a view differently.
constexpr PNLayoutPriority alignmentPriority = 260;
/// Decides between priorities that would otherwise be equal.
constexpr PNLayoutPriority nudge = 0.01;

PNLayoutPriority justBelow(PNLayoutPriority priority) {
    return std::max(priority - nudge, 1.0);
}

} // namespace

void PNStackView::rebuildConstraints() {
    Row row;
    for (const Member& member : _members)
        if (!member.isDetached)
            row.push_back(&member);

    PNLayoutConstraints constraints;
    if (row.empty()) {
        // An empty stack takes up the slack before its neighbours do.
        constraints.push_back((widthAnchor() <= 0)->withPriority(justBelow(huggingPriority(Horizontal))));
    } else {
        constraints += constraintsAtEnds(row);
        constraints += constraintsBetweenViews(row);
        constraints += constraintsForDistribution(row);
    }
    // With every view detached the stack keeps its height, for the sake of what is aligned with it.
    for (const Member& member : _members)
        constraints += constraintsAcrossRow(*member.view, !member.isDetached || row.empty());

    PNLayoutConstraint::deactivate(_rowConstraints);
    _rowConstraints = std::move(constraints);
    addConstraints(_rowConstraints);
}

/// A row that is too long overflows at the trailing end.
PNLayoutConstraints PNStackView::constraintsAtEnds(const Row& row) const {
    const bool hasGravity = _distribution == PNStackViewDistribution::GravityAreas;
    const bool startsAtEdge = !hasGravity || row.front()->gravity == PNStackViewGravity::Leading;
    const bool endsAtEdge = hasGravity ? row.back()->gravity == PNStackViewGravity::Trailing : row.size() > 1;
    const auto pull = [this](bool isAtEdge) {
        return isAtEdge ? PNLayoutPriorityRequired : huggingPriority(Horizontal);
    };

    const PNView& first = *row.front()->view;
    const PNView& last = *row.back()->view;
    return {
        first.leadingAnchor() >= leadingAnchor(),
        (first.leadingAnchor() <= leadingAnchor())->withPriority(pull(startsAtEdge)),
        (last.trailingAnchor() <= trailingAnchor())->withPriority(containmentPriority(Horizontal)),
        (last.trailingAnchor() >= trailingAnchor())->withPriority(pull(endsAtEdge)),
    };
}

PNLayoutConstraints PNStackView::constraintsBetweenViews(const Row& row) const {
    PNLayoutConstraints constraints;
    for (std::size_t index = 1; index < row.size(); ++index) {
        const Member& before = *row[index - 1];
        const PNLayoutAnchor start = row[index]->view->leadingAnchor();
        const PNLayoutAnchor nearest = before.view->trailingAnchor() + before.customSpacing.value_or(_spacing);
        if (_distribution == PNStackViewDistribution::GravityAreas && before.gravity == row[index]->gravity)
            constraints.push_back(start == nearest);
        else
            constraints += {start >= nearest, (start <= nearest)->withPriority(huggingPriority(Horizontal))};
    }
    return constraints;
}

PNLayoutConstraints PNStackView::constraintsForDistribution(const Row& row) {
    if (_distribution == PNStackViewDistribution::GravityAreas) {
        Row center = row;
        std::erase_if(center, [](const Member* member) { return member->gravity != PNStackViewGravity::Center; });
        if (center.empty())
            return {};
        // Weaker than hugging, so that a view which can stretch fills its room even between unequal neighbours.
        const PNLayoutGuide& span = spacer(0);
        return {span.leadingAnchor() == center.front()->view->leadingAnchor(),
                span.trailingAnchor() == center.back()->view->trailingAnchor(),
                (span.centerXAnchor() == centerXAnchor())->withPriority(justBelow(huggingPriority(Horizontal)))};
    }

    const bool isBetweenCenters = _distribution == PNStackViewDistribution::EqualCentering;
    PNLayoutConstraints constraints;
    for (std::size_t index = 0; index + 1 < row.size(); ++index) {
        const PNView& before = *row[index]->view;
        const PNView& after = *row[index + 1]->view;
        const PNLayoutGuide& gap = spacer(index);
        // Between edges, a gap counts from where the spacing ends.
        const PNLayoutAnchor start =
            isBetweenCenters ? before.centerXAnchor() : before.trailingAnchor() + spacingAfterView(before);
        constraints += {gap.leadingAnchor() == start,
                        gap.trailingAnchor() == (isBetweenCenters ? after.centerXAnchor() : after.leadingAnchor())};
        if (index > 0)
            constraints.push_back((gap.widthAnchor() == spacer(index - 1).widthAnchor())
                                      ->withPriority(isBetweenCenters ? justBelow(huggingPriority(Horizontal))
                                                                      : PNLayoutPriorityRequired));
    }
    return constraints;
}

PNLayoutConstraints PNStackView::constraintsAcrossRow(const PNView& view, bool takesRoom) const {
    PNLayoutConstraints constraints{(view.centerYAnchor() == centerYAnchor())->withPriority(alignmentPriority)};
    if (takesRoom) {
        constraints += {
            (view.topAnchor() >= topAnchor())->withPriority(containmentPriority(Vertical)),
            (view.bottomAnchor() <= bottomAnchor())->withPriority(containmentPriority(Vertical)),
            (view.heightAnchor() >= heightAnchor())->withPriority(huggingPriority(Vertical)),
        };
    }
    return constraints;
}

/// The views' own hugging wins a tie, so they keep their sizes.
PNLayoutPriority PNStackView::huggingPriority(PNLayoutOrientation orientation) const {
    return justBelow(contentHuggingPriority(orientation));
}

/// Clipping resistance wins a tie, so views shrink before they are detached.
PNLayoutPriority PNStackView::containmentPriority(PNLayoutOrientation orientation) const {
    return std::min(clippingResistancePriority(orientation) + nudge, PNLayoutPriorityRequired);
}

const PNLayoutGuide& PNStackView::spacer(std::size_t index) {
    while (_spacers.size() <= index)
        addLayoutGuide(_spacers.emplace_back(PNMake<PNLayoutGuide>()));
    return *_spacers[index];
}
