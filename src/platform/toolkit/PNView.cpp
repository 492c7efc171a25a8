// The view tree, visibility, hit testing and bindings.

#include "platform/toolkit/PNView.h"

#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNPressGestureRecognizer.h"
#include "platform/toolkit/PNViewController.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"
#include "platform/toolkit/private/Pointer.h"

#include <algorithm>

PNView::PNView(const DWRect& frame) : PNLayoutItem(this), _frame(frame) {}

// Subviews can outlive this view if someone else holds them. Their `_superview` is a plain pointer
// and would dangle, and their layers would stay in this view's layer.
PNView::~PNView() {
    PNLayoutSystem::viewWillDie(*this);
    for (const auto& subview : _subviews) {
        subview->_superview = nullptr;
        if (subview->_layer)
            subview->_layer->removeFromSuperlayer();
    }
}

void PNView::encodeWithCoder(PNCoder& coder) {
    coder.encodeStruct("PNFrame", _frame);
    coder.encode("PNAutoresizingMask", _autoresizingMask);
    coder.encode("PNAlphaValue", _alphaValue);
    coder.encode("PNHidden", _hidden);
    coder.encode("PNIdentifier", _identifier);
    coder.encode("PNToolTip", _toolTip);
    coder.encodeObjects("PNSubviews", archivedSubviews());
}

void PNView::decodeWithCoder(PNCoder& coder) {
    // Decoding goes through the setters, and the names must match those in `encodeWithCoder`. An
    // archive without an alpha value gives 1, an opaque view, and not 0.
    setFrame(coder.decodeStruct<DWRect>("PNFrame"));
    setAutoresizingMask(coder.decode<PNAutoresizingMask>("PNAutoresizingMask"));
    setAlphaValue(coder.decode("PNAlphaValue", 1.0));
    setHidden(coder.decode("PNHidden", false));
    setIdentifier(coder.decode<std::string>("PNIdentifier"));
    setToolTip(coder.decode<std::string>("PNToolTip"));
    for (const auto& subview : coder.decodeObjects<PNView>("PNSubviews")) {
        // Checked here so that a cyclic archive fails the coder; `addSubview` would throw for the
        // same view.
        if (isDescendantOf(subview.get()))
            return coder.fail("A view contains itself.");
        addSubview(subview);
    }
}

PNView::Views PNView::archivedSubviews() const {
    // `typeid` gives the dynamic type, so this version lists subviews only for a plain `PNView`.
    // An object of a subclass gets an empty list here, however many subviews it has.
    return typeid(*this) == typeid(PNView) ? _subviews : Views();
}

void PNView::declareKeys(PNKeys<Self>& keys) {
    keys.add("frame", &Self::frame, &Self::setFrame);
    keys.add("bounds", &Self::bounds).dependsOn("frame");
    keys.add("hidden", &Self::isHidden, &Self::setHidden).exposedAsBinding();
    keys.add("alphaValue", &Self::alphaValue, &Self::setAlphaValue);
    keys.add("toolTip", &Self::toolTip, &Self::setToolTip).exposedAsBinding();
    keys.add("accessibilityLabel", &Self::accessibilityLabel, &Self::setAccessibilityLabel);
    keys.add("fadeLevel", &Self::fadeLevel, &Self::setFadeLevel);
    // There is no setter, so `didChangeWindow` announces changes of this key itself.
    keys.add("window", &Self::window);
}

// The tree

bool PNView::isDescendantOf(const PNView* view) const {
    // The walk starts at the view itself, so a view counts as its own descendant. `addSubview`
    // relies on this to refuse adding a view to itself. Null gives false.
    for (const PNView* ancestor = this; ancestor; ancestor = ancestor->_superview)
        if (ancestor == view)
            return true;
    return false;
}

PNView* PNView::ancestorSharedWithView(const PNView* view) const {
    // Going upwards from this view makes the first match the nearest shared ancestor. It may be
    // one of the two views: if `view` lies inside this one, the answer is this view.
    for (const PNView* ancestor = this; ancestor && view; ancestor = ancestor->_superview)
        if (view->isDescendantOf(ancestor))
            return const_cast<PNView*>(ancestor);
    return nullptr;
}

void PNView::addSubview(const std::shared_ptr<PNView>& view) {
    addSubview(view, PNWindowOrderingMode::Above, nullptr);
}

void PNView::addSubview(const std::shared_ptr<PNView>& view, PNWindowOrderingMode place, const PNView* sibling) {
    if (!PNAssertMainThread())
        return;
    if (!view)
        return;
    if (isDescendantOf(view.get()))
        throw PNInvalidArgumentException("A view cannot become a subview of itself or of one of its subviews.");

    // The caller's pointer may be an element of the list that the view is about to leave.
    const auto subview = view;
    // A view that is already here is only reordered, without the callbacks of `move`. It leaves
    // the list before the sibling is looked up: in a, b, c, placing a above b gives b, c and then
    // b, a, c.
    if (subview->_superview == this) {
        std::erase(_subviews, subview);
        insertSubview(subview, place, sibling);
    } else {
        // The insertion is handed over as a function because `move` must run it between unlinking
        // the view and telling everyone about its new place.
        subview->move(this, _window, [&] { insertSubview(subview, place, sibling); });
    }
}

void PNView::insertSubview(const std::shared_ptr<PNView>& view, PNWindowOrderingMode place, const PNView* sibling) {
    const bool isAbove = place == PNWindowOrderingMode::Above;
    // The list runs from back to front. A sibling that is null or not found means the very front
    // for Above and the very back otherwise.
    auto position = std::find_if(_subviews.begin(), _subviews.end(), [&](const auto& v) { return v.get() == sibling; });
    if (position == _subviews.end())
        position = isAbove ? _subviews.end() : _subviews.begin();
    else if (isAbove)
        ++position;
    _subviews.insert(position, view);
    view->_superview = this;
    syncLayerOrder(*view);
}

void PNView::replaceSubview(PNView& oldView, const std::shared_ptr<PNView>& newView) {
    if (!PNAssertMainThread())
        return;
    if (oldView._superview != this || &oldView == newView.get())
        return;
    // Adding first lets the old view mark the place: a, old, c becomes a, old, new, c and then a,
    // new, c. If `addSubview` throws, the old view is still there. A null `newView` adds nothing,
    // and the old view is just removed.
    addSubview(newView, PNWindowOrderingMode::Above, &oldView);
    oldView.removeFromSuperview();
}

// `views` is a copy of its own, since the caller's list may be the one that the removals change.
void PNView::setSubviews(Views views) {
    if (!PNAssertMainThread())
        return;
    for (const auto& subview : Views(_subviews))
        if (std::find(views.begin(), views.end(), subview) == views.end())
            subview->removeFromSuperview();
    // Each view goes to the front in turn, which leaves the list in the order of `views`. From a,
    // b, c to c, d, a: b is removed, then the list passes through a, c and a, c, d to c, d, a. A
    // view given twice ends up at its last place.
    for (const auto& view : views)
        addSubview(view);
}

void PNView::removeFromSuperview() {
    if (!PNAssertMainThread())
        return;
    // A window's content view has a window but no superview, so both are checked.
    if (_superview || _window)
        move(nullptr, nullptr, [] {});
}

// All changes of superview or window run through here in a fixed order: announce, unlink, link,
// set the window, report. The "will" callbacks see the old tree and the "did" callbacks the new
// one. `link` puts the view into its new place and is empty for a removal.
void PNView::move(PNView* superview, PNWindow* window, const std::function<void()>& link) {
    // Unlinking can drop the last other reference to this view.
    const auto self = PNRetain(this);
    const bool changesWindow = window != _window;
    // Appearance and visibility are inherited, so they are read before the links change and
    // compared afterwards. Only a real difference is reported.
    const PNAppearance oldAppearance = effectiveAppearance();
    const bool wasHidden = isHiddenOrHasHiddenAncestor();

    viewWillMoveToSuperview(superview);
    if (changesWindow) {
        const bool willAppear =
            window && window->isVisible() && !(superview && superview->isHiddenOrHasHiddenAncestor());
        visitSubtree([&](PNView& view) {
            if (view._viewController)
                view._viewController->beginAppearanceChange(willAppear && !view.isHiddenOrHasHiddenAncestor());
            view.viewWillMoveToWindow(window);
        });
        if (_window)
            _window->viewWillLeave(*this);
    }

    unlink();
    link();
    // Views that the callbacks below add get callbacks of their own, so the list is made first.
    Views moved;
    // The whole subtree gets its new window before the first "did" callback runs, so no callback
    // meets a half moved tree.
    visitSubtree([&](PNView& view) {
        view._window = window;
        moved.push_back(PNRetain(&view));
    });
    PNLayoutSystem::viewDidJoinTree(*this);

    viewDidMoveToSuperview();
    // `viewDidMoveToSuperview` may already have moved the view elsewhere. The old destination must
    // not then be told that it gained a subview.
    if (superview && superview == _superview) {
        superview->setNeedsLayout();
        superview->didAddSubview(*this);
    }
    if (wasHidden != isHiddenOrHasHiddenAncestor())
        sendVisibilityChange(!wasHidden);
    if (oldAppearance != effectiveAppearance())
        sendAppearanceChange();
    for (const auto& view : moved) {
        // A callback for an earlier view may have moved this one to another window, and that move
        // has sent its own notice.
        if (view && changesWindow && view->_window == window)
            view->didChangeWindow();
        if (view && view->_viewController)
            view->_viewController->updateAppearance();
    }
}

void PNView::unlink() {
    // The superview is told while the view is still in its list. The caller must hold a reference,
    // as `move` does, since the erasure below can release the last one and `_layer` is used after
    // it.
    if (_superview)
        _superview->willRemoveSubview(*this);
    PNLayoutSystem::viewWillLeaveSuperview(*this);
    if (PNView* superview = std::exchange(_superview, nullptr)) {
        std::erase_if(superview->_subviews, [this](const auto& view) { return view.get() == this; });
        superview->setNeedsLayout();
    } else if (_window && _window->_contentView.get() == this) {
        _window->_contentView = nullptr;
    }
    if (_layer)
        _layer->removeFromSuperlayer();
}

void PNView::didChangeWindow() {
    // Scale and tracking areas are brought up to date before `viewDidMoveToWindow`, so overrides
    // find them ready. On leaving a window only the two notices are sent.
    if (_window) {
        adoptBackingScale();
        updateTrackingAreas();
    }
    viewDidMoveToWindow();
    didChange("window");
}

void PNView::visitSubtree(const std::function<void(PNView&)>& visit) {
    visit(*this);
    // The copy keeps the loop and the subviews alive if `visit` changes the tree. A subview that
    // has meanwhile left this view is skipped.
    for (const auto& subview : Views(_subviews))
        if (subview->_superview == this)
            subview->visitSubtree(visit);
}

// Showing

void PNView::setHidden(bool hidden) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("hidden");
    if (hidden == _hidden)
        return;
    _hidden = hidden;
    if (_fadeLevel) {
        // An animation still running would write over the level that is set next.
        animator().stopAnimatingKey("fadeLevel");
        setFadeLevel(hidden ? 0 : 1);
    }
    syncLayerVisibility();
    scheduleUpdate();

    // A detached view shows only once it is reattached.
    const bool wasDetached = _isDetached;
    // The superview may answer by calling `setDetached`. If it reattaches a view that is being
    // shown, `setDetached` sends the visibility change itself, and the earlier value of
    // `_isDetached` keeps it from being sent twice below.
    if (_superview)
        _superview->subviewDidChangeHidden(*this);
    // Under a hidden ancestor nothing changes on screen, so nothing is sent.
    if (!wasDetached && (!_superview || !_superview->isHiddenOrHasHiddenAncestor()))
        sendVisibilityChange(hidden);
}

void PNView::setDetached(bool isDetached) {
    // Being detached is separate from being hidden. Reattaching a view whose `_hidden` is set
    // changes the flag but sends no visibility change.
    const bool wasHidden = isHiddenOrHasHiddenAncestor();
    if (std::exchange(_isDetached, isDetached) == isDetached)
        return;
    syncLayerVisibility();
    scheduleUpdate();
    if (wasHidden != isHiddenOrHasHiddenAncestor())
        sendVisibilityChange(!wasHidden);
}

void PNView::sendVisibilityChange(bool hidden) {
    if (hidden && _window)
        _window->viewDidHide(*this);
    hidden ? viewDidHide() : viewDidUnhide();
    if (_viewController)
        _viewController->updateAppearance();
    // Subviews that are hidden or detached by themselves are left out with all they contain,
    // because they were out of sight before and still are.
    for (const auto& subview : Views(_subviews))
        if (!subview->_hidden && !subview->_isDetached)
            subview->sendVisibilityChange(hidden);
}

bool PNView::isHiddenOrHasHiddenAncestor() const {
    return _hidden || _isDetached || (_superview && _superview->isHiddenOrHasHiddenAncestor());
}

void PNView::setAlphaValue(double alpha) {
    if (!PNAssertMainThread())
        return;
    // As with fading, a running animation would otherwise overwrite the new value. Values outside
    // the range are clamped, so 1.5 becomes 1.
    animator().stopAnimatingKey("alphaValue");
    auto change = changing("alphaValue");
    _alphaValue = PNClamp(alpha, 0, 1);
    syncLayerOpacity();
}

void PNView::setAppearance(std::optional<PNAppearance> appearance) {
    const PNAppearance oldAppearance = effectiveAppearance();
    _appearance = appearance;
    // Effective values are compared: setting explicitly what the view already inherits sends
    // nothing.
    if (effectiveAppearance() != oldAppearance)
        sendAppearanceChange();
}

void PNView::sendAppearanceChange() {
    syncLayerColorScheme();
    setNeedsDisplay();
    viewDidChangeEffectiveAppearance();
    // A subview with an appearance of its own ends the descent, since nothing changes for it or
    // for those that inherit from it.
    for (const auto& subview : Views(_subviews))
        if (!subview->_appearance)
            subview->sendAppearanceChange();
}

PNAppearance PNView::effectiveAppearance() const {
    if (_appearance)
        return *_appearance;
    if (_superview)
        return _superview->effectiveAppearance();
    return _window ? _window->appearance() : PNAppearance();
}

// Events

PNView* PNView::hitTest(DWPoint point) {
    // The point comes in the superview's coordinates, or the window's for a view without one. Each
    // level converts it once and passes its own coordinates down.
    const DWPoint local = convertPointFromView(point, _superview);
    if (isHiddenOrDetached() || !isMouseInRect(local, bounds()))
        return nullptr;
    // Going backwards tries the front view first. Since the bounds are tested before this, the
    // part of a subview that sticks out of its superview is never hit.
    for (auto subview = _subviews.rbegin(); subview != _subviews.rend(); ++subview)
        if (PNView* hit = (*subview)->hitTest(local))
            return hit;
    return this;
}

bool PNView::isMouseInRect(DWPoint point, const DWRect& rect) const {
    if (isFlipped())
        return rect.contains(point);
    // With y pointing up, the top edge belongs to the rectangle and the bottom edge does not. For
    // y from 0 to 10, a point at 10 is inside and one at 0 is outside, so of two stacked views
    // only one claims the shared edge.
    return point.x >= rect.minX() && point.x < rect.maxX() && point.y > rect.minY() && point.y <= rect.maxY();
}

bool PNView::performKeyEquivalent(const PNEvent& event) {
    // A handler may change the subviews, so the loop runs over a copy. It goes from back to front
    // and stops at the first view that takes the event.
    const Views subviews = _subviews;
    return std::any_of(subviews.begin(), subviews.end(), [&](const auto& view) {
        return !view->isHiddenOrDetached() && view->performKeyEquivalent(event);
    });
}

void PNView::addGestureRecognizer(std::shared_ptr<PNPressGestureRecognizer> recognizer) {
    recognizer->_view = PNWeak(this);
    _gestureRecognizers.push_back(std::move(recognizer));
}

std::shared_ptr<const PNTrackingArea> PNView::addTrackingArea(PNTrackingArea area) {
    Pointer::shared().setNeedsTracking();
    return _trackingAreas.emplace_back(std::make_shared<PNTrackingArea>(std::move(area)));
}

void PNView::removeTrackingArea(const std::shared_ptr<const PNTrackingArea>& area) {
    // The argument may refer to the very element being erased, so a copy is compared. Areas match
    // by identity, not by content: the pointer that `addTrackingArea` returned is needed.
    std::erase(_trackingAreas, std::shared_ptr(area));
}

void PNView::setToolTip(std::string toolTip) {
    assign("toolTip", _toolTip, std::move(toolTip));
}

// Keyboard focus

PNResponder* PNView::nextResponder() const {
    // A view controller comes before everything else, even a responder set with
    // `setNextResponder`. The superview follows, and the window is reached only from a view
    // without one.
    if (_viewController)
        return _viewController;
    if (PNResponder* next = Base::nextResponder())
        return next;
    return _superview ? static_cast<PNResponder*>(_superview) : _window;
}

bool PNView::isFirstResponder() const {
    return _window && _window->firstResponder() == this;
}

bool PNView::canBecomeKeyView() const {
    return acceptsFirstResponder() && !isHiddenOrHasHiddenAncestor();
}

void PNView::setFocusRingType(PNFocusRingType type) {
    // The focus is redrawn only if the type differs and this view has the focus.
    if (std::exchange(_focusRingType, type) != type && isFirstResponder())
        viewDidChangeFocus();
}

// Accessibility and saved state

void PNView::setAccessibilityLabel(std::string label) {
    if (assignIfChanged("accessibilityLabel", _accessibilityLabel, std::move(label)))
        PNAccessibilityPostNotification(*this, PNAccessibilityNotification::LabelChanged);
}

std::shared_ptr<PNAccessibility> PNView::accessibilityParent() const {
    if (_superview)
        return PNRetain(_superview);
    return PNRetain(_window);
}

PNAccessibility::Elements PNView::accessibilityChildren() {
    Elements children;
    for (const auto& subview : _subviews)
        if (!subview->isHiddenOrDetached())
            children.push_back(subview);
    return children;
}

void PNView::invalidateRestorableState() {
    if (_window)
        _window->invalidateRestorableState();
}

// Bindings

std::optional<bool> PNView::combineBindings(std::string_view name, bool decisive, std::string_view binding,
                                            std::optional<bool> value) {
    // A binding is of the family if only digits, or nothing, follow the name. For "hidden", both
    // "hidden" and "hidden2" belong to it, but "hiddenRow" does not.
    const auto isOfFamily = [name](std::string_view other) {
        return other.starts_with(name) && other.find_first_not_of("0123456789", name.size()) == other.npos;
    };
    if (!isOfFamily(binding))
        return std::nullopt;
    // A binding without a value has no say, so its last one is forgotten.
    if (value)
        _combinedBindings[std::string(binding)] = *value;
    else
        _combinedBindings.erase(std::string(binding));
    // The result tells whether some binding of the family has the decisive value; it is not the
    // combined value itself. With `decisive` false, true means that at least one binding is false.
    return std::any_of(_combinedBindings.begin(), _combinedBindings.end(),
                       [&](const auto& entry) { return isOfFamily(entry.first) && entry.second == decisive; });
}

void PNView::applyBinding(std::string_view binding, const PNValue& value) {
    if (binding.starts_with(PNHiddenBinding))
        if (const auto hidden = combineBindings(PNHiddenBinding, true, binding, value.as<bool>()))
            return setHidden(*hidden);
    Base::applyBinding(binding, value);
}

void PNView::unbind(std::string_view binding) {
    // The view stays as it is: only the next change of another binding finds this one gone.
    _combinedBindings.erase(std::string(binding));
    Base::unbind(binding);
}
