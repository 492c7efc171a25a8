#pragma once

#include "platform/toolkit/strip/PNKeyrail.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"

/// A test window with a control strip below it. The mouse and the fingers of `TestWindow` work in both.
///
///     TestStrip strip;
///     strip.show(provider->keyrail());          // or: strip.show(controller), or focus a view that has a bar
///     strip.click(strip.find("Play/pause"));
class TestStrip : public TestWindow {
public:
    explicit TestStrip(std::shared_ptr<PNView> contentView = nullptr, DWSize size = {685, 120}, double scale = 1);

    PNKeyrailWindow& strip() const { return *_strip; }

    /// Makes it the window's own bar. Null leaves the strip empty.
    void show(std::shared_ptr<PNKeyrail> bar);
    /// A bar with one item.
    void show(std::shared_ptr<PNViewController> controller);

    /// The view of that accessibility label that shows in the strip, or null.
    template <class View = PNView>
    std::shared_ptr<View> find(std::string_view label) const {
        _strip->layoutIfNeeded();
        return shownView<View>(*_strip->contentView(), label);
    }
    /// The accessibility labels of the controls that show, from left to right.
    std::vector<std::string> labels() const;

private:
    std::shared_ptr<PNKeyrailWindow> _strip;
};
