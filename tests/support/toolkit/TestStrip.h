#pragma once

#include "platform/toolkit/strip/PNKeyrail.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/toolkit/TestWindow.h"

/// Everything of a class that shows in a window, from left to right.
template <class View = PNView>
std::vector<std::shared_ptr<View>> shownViews(PNWindow& window);
/// The view with that accessibility label, or a button with that title, that shows in a window. Null for none.
template <class View = PNView>
std::shared_ptr<View> shownView(PNWindow& window, std::string_view label);

/// A test window with a control strip below it. The mouse and the fingers of `TestWindow` work in both.
///
///     TestStrip strip;
///     strip.show(provider->keyrail());          // or: strip.show(controller), or focus a view that has a bar
///     strip.click(strip.find("play/pause"));
class TestStrip : public TestWindow {
public:
    explicit TestStrip(std::shared_ptr<PNView> contentView = nullptr, DWSize size = {685, 120}, double scale = 1);

    PNKeyrailWindow& strip() const { return *_strip; }

    /// Makes it the window's own bar. Null leaves the strip empty.
    void show(std::shared_ptr<PNKeyrail> bar);
    /// A bar with one item.
    void show(std::shared_ptr<PNViewController> controller);

    template <class View = PNView>
    std::shared_ptr<View> find(std::string_view label) const {
        return shownView<View>(*_strip, label);
    }
    /// The accessibility labels of the controls that show, from left to right.
    std::vector<std::string> labels() const;

private:
    std::shared_ptr<PNKeyrailWindow> _strip;
};

PNView::Views shownViewsWhere(PNWindow& window, const std::function<bool(PNView&)>& condition);

template <class View>
std::vector<std::shared_ptr<View>> shownViews(PNWindow& window) {
    std::vector<std::shared_ptr<View>> views;
    for (const auto& view : shownViewsWhere(window, [](PNView& view) { return dynamic_cast<View*>(&view) != nullptr; }))
        views.push_back(std::static_pointer_cast<View>(view));
    return views;
}

template <class View>
std::shared_ptr<View> shownView(PNWindow& window, std::string_view label) {
    for (const auto& view : shownViews<View>(window))
        if (view->accessibilityLabel() == label)
            return view;
    return nullptr;
}
