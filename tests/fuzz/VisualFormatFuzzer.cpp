/*
 * Activates the input as a visual format over three sibling views, lays them out and checks that
 * their far edges are finite numbers.
 */
#include "fuzz/Fuzzer.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNView.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "support/runtime/TestClock.h"

#include <cmath>

/// A format is refused, or gives constraints that the solver copes with, however much they conflict.
void fuzz(std::string_view input) {
    const auto parent = PNMake<PNView>(DWRect(0, 0, 300, 200));
    const PNView::Views views{PNMake<PNView>(), PNMake<PNView>(), PNMake<PNView>()};
    for (const auto& view : views) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        parent->addSubview(view);
    }

    const PNVisualFormat format({{"a", views[0]}, {"b", views[1]}, {"c", views[2]}}, {{"m", 12}});
    try {
        format.activate(input);
    } catch (const PNInvalidArgumentException&) {
        // This exception is the accepted way to refuse a format. One of another type escapes and
        // counts as a finding.
        return;
    }
    parent->layoutSubtreeIfNeeded();
    // One NaN or infinity in an origin or a size shows up in these sums.
    for (const auto& view : views)
        check(std::isfinite(view->frame().maxX()) && std::isfinite(view->frame().maxY()));
    settle();
}
