#pragma once

#include "platform/toolkit/PNView.h"

/// A view that constraints will place, rather than its autoresizing mask.
template <class View = PNView, class... Arguments>
std::shared_ptr<View> TLMakeView(Arguments&&... arguments) {
    auto view = PNMake<View>(std::forward<Arguments>(arguments)...);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

/// Adds a subview on top of the others and pins it to all four edges.
inline void TLAddFillingSubview(PNView& superview, const std::shared_ptr<PNView>& subview) {
    subview->setTranslatesAutoresizingMaskIntoConstraints(false);
    superview.addSubview(subview);
    subview->pinEdgesTo(superview);
}
