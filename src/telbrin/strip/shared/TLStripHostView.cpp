/*
 * Passes appear and disappear calls to a weakly held view whenever the showing flag flips, and
 * hands a showing item over from one view to the next.
 */
#include "telbrin/strip/shared/TLStripHostView.h"

#include <utility>

void TLStripPresence::setHostView(const std::shared_ptr<TLStripHostView>& view) {
    if (view == hostView())
        return;
    const bool isShowing = _isShowing;
    setShowing(false);
    _hostView = view;
    setShowing(isShowing);
}

void TLStripPresence::setShowing(bool isShowing) {
    const auto view = hostView();
    // The flag is stored even without a view, so that a view set later hears of it.
    if (std::exchange(_isShowing, isShowing) == isShowing || !view)
        return;
    if (isShowing)
        view->keyrailControlsViewWillAppear();
    else
        view->keyrailControlsViewDidDisappear();
}
