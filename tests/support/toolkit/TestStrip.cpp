/*
 * Puts a strip window below the test window and shows in it the bar that the window is given. A
 * controller alone is wrapped in an item and a bar first, so both ways of showing end in the same
 * place.
 */
#include "support/toolkit/TestStrip.h"

#include "platform/toolkit/controls/PNControl.h"

#include <algorithm>

TestStrip::TestStrip(std::shared_ptr<PNView> contentView, DWSize size, double scale)
    : TestWindow(std::move(contentView), size, scale), _strip(PNMake<PNKeyrailWindow>()) {
    _strip->showBelow(*window());
    update();
}

void TestStrip::show(std::shared_ptr<PNKeyrail> bar) {
    window()->setKeyrail(std::move(bar));
    update();
}

void TestStrip::show(std::shared_ptr<PNViewController> controller) {
    const auto item = PNMake<PNCustomKeyrailItem>("test");
    item->setViewController(std::move(controller));
    const auto bar = PNMake<PNKeyrail>();
    bar->setEscapeKeyReplacementItem(item);
    show(bar);
}

std::vector<std::string> TestStrip::labels() const {
    // Labels are read after layout, since the positions to sort by come from it.
    _strip->layoutIfNeeded();
    auto controls = shownViews<PNControl>(*_strip->contentView());
    // The tree may list controls in another order than they appear. Those with the same left edge
    // keep the order of the tree.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return Spot(a).location.x < Spot(b).location.x; });
    std::vector<std::string> labels;
    for (const auto& control : controls)
        if (std::string label = control->accessibilityLabel(); !label.empty())
            labels.push_back(std::move(label));
    return labels;
}
