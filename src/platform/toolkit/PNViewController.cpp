/*
 * Loads a view on first use, links it with its controller in both directions, and turns its coming
 * and going into ordered callbacks. The view's pointer back is raw, so `setView` and the
 * destructor clear it, unless another controller has taken the view since. `_stage` records how
 * far the callbacks have got: `beginAppearanceChange` sends the "will" half, and
 * `updateAppearance` compares the stage with what the view really shows and sends the rest.
 */
#include "platform/toolkit/PNViewController.h"

#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNWindow.h"

PNViewController::~PNViewController() {
    if (_view && _view->_viewController == this)
        _view->_viewController = nullptr;
}

void PNViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add(
        "view", [](Self& controller) { return controller.view(); }, &Self::setView);
    keys.add("title", &Self::title, &Self::setTitle);
    keys.add("representedObject", &Self::representedObject, &Self::setRepresentedObject);
}

const std::shared_ptr<PNView>& PNViewController::view() {
    if (!_view && !_isLoadingView) {
        {
            // While the flag is set, a call of `view()` from within `loadView` answers null
            // instead of loading again.
            const PNScopedValue loading(_isLoadingView, true);
            loadView();
        }
        viewDidLoad();
    }
    return _view;
}

void PNViewController::loadView() {
    setView(PNMake<PNView>());
}

void PNViewController::setView(std::shared_ptr<PNView> view) {
    // To an observer, a view that is being loaded has been there all along.
    std::optional<Change> change;
    if (!_isLoadingView)
        change.emplace(*this, "view");
    if (_view && _view->_viewController == this)
        _view->_viewController = nullptr;
    _view = std::move(view);
    if (_view)
        _view->_viewController = this;
    updateAppearance();
}

PNResponder* PNViewController::nextResponder() const {
    if (PNResponder* next = Base::nextResponder(); next || !_view)
        return next;
    // The qualified call passes over `PNView`'s override and reads only what the base class holds
    // for the view.
    if (PNResponder* next = _view->PNResponder::nextResponder())
        return next;
    return _view->superview() ? static_cast<PNResponder*>(_view->superview()) : _view->window();
}

void PNViewController::invalidateRestorableState() {
    if (_view)
        _view->invalidateRestorableState();
}

void PNViewController::beginAppearanceChange(bool appears) {
    // A callback may drop the last other owner of the controller.
    const auto self = PNRetain(this);
    if (appears && _stage == Stage::Disappeared) {
        _stage = Stage::Appearing;
        viewWillAppear();
    } else if (!appears && (_stage == Stage::Appeared || _stage == Stage::Appearing)) {
        _stage = Stage::Disappearing;
        viewWillDisappear();
    }
}

void PNViewController::updateAppearance() {
    const auto self = PNRetain(this);
    const auto isShowing = [this] {
        return _view && _view->window() && _view->window()->isVisible() && !_view->isHiddenOrHasHiddenAncestor();
    };
    if (!isShowing())
        beginAppearanceChange(false);
    if (_stage == Stage::Disappearing) {
        _stage = Stage::Disappeared;
        viewDidDisappear();
    }
    // Asked afresh, since the callbacks above may have shown or hidden the view. A disappearance
    // is thus complete before an appearance begins.
    if (isShowing())
        beginAppearanceChange(true);
    if (_stage == Stage::Appearing) {
        _stage = Stage::Appeared;
        viewDidAppear();
    }
}
