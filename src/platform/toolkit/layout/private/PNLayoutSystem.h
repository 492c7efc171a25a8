#pragma once

#include "platform/toolkit/PNView.h"

/// Runs the layout of a tree of views, and is told by `PNView` of what bears on it. The tree's root, in a window or
/// not, owns one engine for the whole tree.
///
/// A layout goes in rounds until nothing changes: views update their constraints, the engine solves, the views get
/// their frames, those that need it get `layout`, and at last stack views may detach or reattach views.
class PNLayoutSystem {
public:
    static void layOutTreeOf(PNView& view);
    static DWSize fittingSize(PNView& view);

    /// Something has changed that the equations of this view's tree depend on.
    static void setNeedsSolve(PNView& view);
    static void viewWillLeaveSuperview(PNView& view);
    static void viewDidJoinTree(PNView& view);
    static void viewWillDie(PNView& view);
    static void frameDidChange(PNView& view, const DWRect& oldFrame);

    // For stack views, during a layout

    /// Solves the tree as it is now, and moves no view.
    static void solveOnTrial(PNView& view);
    static DWRect solvedFrame(const PNView& view);
    static void setDetached(PNView& view, bool isDetached);

    /// Logs a fault in the constraints.
    static void report(const std::string& message);

private:
    static void updateConstraints(PNView& view);
    /// Answers whether any view needed it.
    static bool updateConstraintsOnce(PNView& view);
    static void solve(PNView& root);
    static void placeRoot(PNView& root);
    static void layOutInsideFrameSetter(PNView& view);
    static bool adaptStackViews(PNView& view);
};
