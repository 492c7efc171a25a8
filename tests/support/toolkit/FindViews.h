#pragma once

#include "platform/runtime/PNBundle.h"
#include "platform/toolkit/PNView.h"

/// Every view of a class from `root` down that shows, in the order of the tree. Opacity does not count.
template <class View = PNView>
std::vector<std::shared_ptr<View>> shownViews(PNView& root) {
    std::vector<std::shared_ptr<View>> found;
    if (root.isHiddenOrDetached())
        return found;
    if (auto* view = dynamic_cast<View*>(&root))
        found.push_back(PNRetain(view));
    for (const auto& subview : root.subviews())
        for (auto& view : shownViews<View>(*subview))
            found.push_back(std::move(view));
    return found;
}

/// The view that shows and that screen readers know by that label, or by the framework's text for that key; or null.
template <class View = PNView>
std::shared_ptr<View> shownView(PNView& root, std::string_view label) {
    const std::string text = PNBundle::builtIn().localizedString(label);
    for (const auto& view : shownViews<View>(root))
        if (view->accessibilityLabel() == label || view->accessibilityLabel() == text)
            return view;
    return nullptr;
}
