#include "platform/toolkit/layout/private/PNLayoutSystem.h"

#include "platform/runtime/PNLog.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/layout/private/PNLayoutEngine.h"

#include <cmath>

namespace {

/// Far more than any layout needs that settles at all.
constexpr int maximumRounds = 64;

/// Rounds to whole pixels. The solver's rounding error never decides which way.
struct PixelGrid {
    double nearest(double value) const { return std::floor(value * scale + 0.5 + 1e-6) / scale; }
    double above(double value) const { return std::ceil(value * scale - 1e-6) / scale + 0.0; }
    DWSize above(DWSize size) const { return {above(size.width), above(size.height)}; }

    /// Rounds the edges rather than the size, so that neighbours neither part nor overlap.
    DWRect nearest(const DWRect& rect) const {
        const DWPoint origin{nearest(rect.minX()), nearest(rect.minY())};
        return {origin, {nearest(nearest(rect.maxX()) - origin.x), nearest(nearest(rect.maxY()) - origin.y)}};
    }

    double scale;
};

template <class View>
View& rootOf(View& view) {
    View* root = &view;
    while (root->superview())
        root = root->superview();
    return *root;
}

void place(PNView& view, const DWRect& frame) {
    if (frame == view.frame())
        return;
    PNScopedValue placing(view.layoutNode().isBeingPlaced, true);
    view.setFrame(frame);
}

/// `error` is how far rounding has left the view's corner from where the solver put it. The subviews make up for it,
/// so that edges which are equal stay so at any depth.
void placeContents(PNView& view, const PNLayoutNode& root, PixelGrid grid, DWPoint error) {
    for (const auto& guide : view.layoutNode().guides)
        guide->layoutNode().guideFrame =
            grid.nearest(root.engine->frame(guide->layoutNode()).offsetBy(error.x, error.y));

    for (const auto& subview : PNView::Views(view.subviews())) {
        const PNLayoutNode& node = subview->layoutNode();
        DWPoint subviewError;
        // A view that a frame setter has added meanwhile waits for the next round.
        if (subview->superview() != &view || node.lastGathering < root.lastGathering)
            continue;
        if (!node.translatesMask) {
            const DWRect exact = root.engine->frame(node).offsetBy(error.x, error.y);
            const DWRect rounded = grid.nearest(exact);
            subviewError = exact.origin - rounded.origin;
            if (subview->isFlipped() != view.isFlipped())
                subviewError.y = rounded.maxY() - exact.maxY();
            place(*subview, rounded);
        }
        placeContents(*subview, root, grid, subviewError);
    }
}

} // namespace

void PNLayoutSystem::layOutTreeOf(PNView& view) {
    PNView& root = rootOf(view);
    PNLayoutNode& node = root.layoutNode();
    if (node.isSolving)
        return layOutInsideFrameSetter(view);
    const auto keepAlive = PNRetain(&root);

    bool hasSolved = false;
    for (int round = 0; round < maximumRounds; ++round) {
        if (node.needsSolve) {
            PNScopedValue solving(node.isSolving, true);
            updateConstraints(root);
            solve(root);
            placeRoot(root);
            placeContents(root, node, {root.backingScaleFactor()}, {});
            hasSolved = true;
        }
        root.runLayoutPass();
        if (root.superview())
            return;
        if (node.needsSolve || root._subtreeNeedsLayout)
            continue;
        PNScopedValue solving(node.isSolving, true);
        if (!hasSolved || !adaptStackViews(root))
            return;
    }
    node.needsSolve = false;
    report("The layout of " + node.name() + " does not settle");
}

/// A view that is being given its frame may change the constraints within it, and ask for their effect at once.
void PNLayoutSystem::layOutInsideFrameSetter(PNView& view) {
    PNView& root = rootOf(view);
    PNLayoutNode& node = root.layoutNode();
    PNView* placed = &view;
    while (placed && !placed->layoutNode().isBeingPlaced)
        placed = placed->superview();
    if (!placed || !node.needsSolve)
        return;

    for (int round = 0; round < maximumRounds; ++round) {
        updateConstraints(root);
        solve(root);
        placeContents(*placed, node, {root.backingScaleFactor()}, {});
        placed->runLayoutPass();
        if (!node.needsSolve && !adaptStackViews(*placed))
            break;
    }
    // For the rest of the tree, part of which has its frames from the earlier solution.
    node.needsSolve = true;
}

DWSize PNLayoutSystem::fittingSize(PNView& view) {
    updateConstraints(view);
    PNLayoutEngine engine;
    engine.solve(PNLayoutEquations(view, {}, PNLayoutPriorityFittingSizeCompression, true).take());
    return PixelGrid{view.backingScaleFactor()}.above(engine.frame(view.layoutNode()).size);
}

void PNLayoutSystem::setNeedsSolve(PNView& view) {
    PNView& root = rootOf(view);
    root.layoutNode().needsSolve = true;
    root.scheduleUpdate();
}

void PNLayoutSystem::viewWillLeaveSuperview(PNView& view) {
    for (PNView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        ancestor->layoutNode().releaseConstraintsInvolving(view);
    setNeedsSolve(view);
    view.layoutNode().needsSolve = true;
}

void PNLayoutSystem::viewDidJoinTree(PNView& view) {
    if (view.superview() && !view.layoutNode().isSolving)
        view.layoutNode().engine.reset();
    setNeedsSolve(view);
}

void PNLayoutSystem::viewWillDie(PNView& view) {
    view.layoutNode().itemWillDie();
    for (const auto& subview : view.subviews())
        subview->layoutNode().needsSolve = true;
}

void PNLayoutSystem::frameDidChange(PNView& view, const DWRect& oldFrame) {
    PNLayoutNode& node = view.layoutNode();
    if (node.isBeingPlaced)
        return;
    if (view.frame().origin != oldFrame.origin)
        node.givenFrame.origin = view.frame().origin;
    if (view.frame().size != oldFrame.size)
        node.givenFrame.size = view.frame().size;
    if (node.lastGathering != 0)
        setNeedsSolve(view);
}

void PNLayoutSystem::solveOnTrial(PNView& view) {
    solve(rootOf(view));
}

DWRect PNLayoutSystem::solvedFrame(const PNView& view) {
    return rootOf(view).layoutNode().engine->frame(view.layoutNode());
}

void PNLayoutSystem::setDetached(PNView& view, bool isDetached) {
    view.setDetached(isDetached);
}

void PNLayoutSystem::report(const std::string& message) {
    PNLog("panelo", "Layout").write(PNLogType::Error, "%{public}@", message);
}

/// A view's update may change a subview whose turn has passed, such as a stack view's spacing.
void PNLayoutSystem::updateConstraints(PNView& view) {
    for (int round = 0; round < maximumRounds; ++round)
        if (!updateConstraintsOnce(view))
            return;
}

bool PNLayoutSystem::updateConstraintsOnce(PNView& view) {
    bool didUpdate = false;
    // By index and with an owner, since an override may change the tree.
    for (std::size_t index = 0; index < view.subviews().size(); ++index)
        didUpdate |= updateConstraintsOnce(*std::shared_ptr(view.subviews()[index]));
    if (!std::exchange(view.layoutNode().needsUpdateConstraints, false))
        return didUpdate;
    view.updateConstraints();
    return true;
}

void PNLayoutSystem::solve(PNView& root) {
    PNLayoutNode& node = root.layoutNode();
    DWSize size = root.frame().size;
    PNLayoutPriority priority = PNLayoutEquations::fixedFramePriority;
    if (root.window()) {
        if (root.window()->canFollowLayout())
            priority = PNLayoutPriorityWindowSizeStayPut;
    } else if (!node.translatesMask) {
        // Out of a window, a root acts as one if it has been given a size, and otherwise fits its contents.
        size = node.givenFrame.size;
        priority = size.isEmpty() ? PNLayoutEquations::givenSizePriority : PNLayoutPriorityWindowSizeStayPut;
    }

    if (!node.engine)
        node.engine = std::make_unique<PNLayoutEngine>();
    node.needsSolve = false;
    node.engine->solve(PNLayoutEquations(root, size, priority, !node.translatesMask).take());
}

void PNLayoutSystem::placeRoot(PNView& root) {
    const DWSize solved = solvedFrame(root).size;
    const DWSize current = root.frame().size;
    if (std::abs(solved.width - current.width) + std::abs(solved.height - current.height) < 1e-4)
        return;
    if (PNWindow* window = root.window()) {
        if (window->canFollowLayout())
            window->followLayout(PixelGrid{1}.above(solved));
    } else if (!root.layoutNode().translatesMask)
        place(root, {root.frame().origin, PixelGrid{1}.nearest({{}, solved}).size});
}

/// Outer stacks go first: what they detach decides how much room the inner ones have.
bool PNLayoutSystem::adaptStackViews(PNView& view) {
    if (auto* stack = dynamic_cast<PNStackView*>(&view); stack && stack->adaptToRoom())
        return true;
    for (const auto& subview : view.subviews())
        if (adaptStackViews(*subview))
            return true;
    return false;
}
