#include "support/toolkit/TestStrip.h"

#include "platform/toolkit/controls/PNControl.h"

#include <algorithm>

namespace {

void collect(const std::shared_ptr<PNView>& view, PNView::Views& views) {
    if (view->isHiddenOrDetached())
        return;
    views.push_back(view);
    for (const auto& subview : view->subviews())
        collect(subview, views);
}

} // namespace

PNView::Views shownViewsWhere(PNWindow& window, const std::function<bool(PNView&)>& condition) {
    window.layoutIfNeeded();
    PNView::Views views;
    collect(window.contentView(), views);
    std::erase_if(views, [&](const auto& view) { return !condition(*view); });
    const auto left = [](const auto& view) { return view->convertRectToView(view->bounds(), nullptr).minX(); };
    std::stable_sort(views.begin(), views.end(), [&](const auto& a, const auto& b) { return left(a) < left(b); });
    return views;
}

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
    std::vector<std::string> labels;
    for (const auto& control : shownViews<PNControl>(*_strip))
        if (std::string label = control->accessibilityLabel(); !label.empty())
            labels.push_back(std::move(label));
    return labels;
}
