/*
 * Joins a view to its cell, its target and the mouse. Measuring and drawing are passed to the
 * installed cell, and changes of content ask for a new size and a repaint. A press runs from
 * mouseDown through startTracking and continueTracking to endTracking, which is the one place that
 * calls stopTracking. Methods that may run a client's code retain the control first, since that
 * code may release it.
 */
#include "platform/toolkit/controls/PNControl.h"

#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNCell.h"
#include "platform/toolkit/controls/PNScrollView.h"

/// The ring lies outside the control's bounds, where the control itself cannot draw.
class PNControl::FocusRingLayer final : public LMLayer {
    PN_OBJECT(FocusRingLayer, LMLayer);

public:
    FocusRingLayer() { setAnimatesImplicitly(false); }

    /// `shape` is in the control's coordinates.
    void surround(const DWPath& shape) {
        constexpr double margin = DWContext::focusRingWidth + 1;
        const DWRect frame = shape.boundingBox().insetBy(-margin, -margin).integral();
        setFrame(frame);
        // Moved into the layer's own coordinates before it is compared. A shape that shifts by
        // whole units, say from x 10 to x 20, gives the same local path, so the layer moves
        // without being drawn again.
        DWPath local = shape.applying(DWAffineTransform::translation(-frame.minX(), -frame.minY()));
        if (local != _shape) {
            _shape = std::move(local);
            setNeedsDisplay();
        }
    }

private:
    void drawInContext(DWContext& context) override { context.drawFocusRing(_shape); }

    DWPath _shape;
};

PNControl::PNControl(const DWRect& frame) : PNView(frame) {
    setContentHuggingPriority(750, PNLayoutOrientation::Vertical);
}

// The cell is shared and may outlive the control, so its plain pointer back has to be cleared
// here.
PNControl::~PNControl() {
    if (_cell)
        _cell->_controlView = nullptr;
}

void PNControl::declareKeys(PNKeys<Self>& keys) {
    keys.add(PNEnabledBinding, &Self::isEnabled, &Self::setEnabled).exposedAsBinding();
    const auto setTarget = [](Self& control, const std::shared_ptr<PNObject>& target) {
        control.setTarget(target.get());
    };
    keys.add(PNTargetBinding, &Self::target, setTarget).exposedAsBinding();
}

// The action and the bindings

bool PNControl::sendAction() {
    const auto self = PNRetain(this);
    // Taken first: whoever observes the value may give the control its next action.
    const auto target = _target.lock();
    const std::string action = _action;
    // The value is written back before the action goes out, so that the receiver finds the bound
    // object up to date. Controls without a "value" key skip this.
    if (hasKey(PNValueBinding))
        writeBackBinding(PNValueBinding, valueForKeyPath(PNValueBinding));
    return PNApplication::shared().sendAction(action, target.get(), this);
}

void PNControl::bind(std::string_view binding, PNObject& object, std::string_view keyPath,
                     const PNBindingOptions& options) {
    if (binding == PNTargetBinding && !options.selectorName.empty())
        _action = options.selectorName;
    Base::bind(binding, object, keyPath, options);
}

void PNControl::applyBinding(std::string_view binding, const PNValue& value) {
    // The prefix also catches "enabled2" and its like. The bindings are combined by asking whether
    // any is false: with "enabled" true and "enabled2" false the answer is true, and the control
    // is disabled.
    if (binding.starts_with(PNEnabledBinding))
        if (const auto isAnyFalse = combineBindings(PNEnabledBinding, false, binding, value.as<bool>()))
            return setEnabled(!*isAnyFalse);
    Base::applyBinding(binding, value);
}

// State and looks

void PNControl::setEnabled(bool enabled) {
    // Only a repaint, as opposed to contentDidChange. A press under way is not broken off either:
    // it goes on until the release, which mouseUp handles without looking at _enabled.
    if (assignIfChanged(PNEnabledBinding, _enabled, enabled))
        setNeedsDisplay();
}

void PNControl::setControlSize(PNControlSize size) {
    assignContent(_controlSize, size);
}

PNFont PNControl::font() const {
    constexpr double stripFontSize = 15;
    if (_font)
        return *_font;
    if (isInControlStrip())
        return PNFont::systemFontOfSize(stripFontSize);
    return PNFont::systemFontOfSize(_controlSize == PNControlSize::Small ? PNFont::smallSystemFontSize
                                                                         : PNFont::systemFontSize);
}

void PNControl::setFont(PNFont font) {
    assignContent(_font, std::move(font));
}

bool PNControl::isInControlStrip() const {
    return effectiveAppearance().name() == PNAppearanceNameDockrow;
}

void PNControl::installCell(std::shared_ptr<PNCell> cell) {
    // The installed cell has a control already, this one, so it must be let through before the
    // assertion. A null cell, or one that belongs to another control, is refused and the present
    // cell stays.
    if (cell == _cell || !PNParameterAssert(cell && !cell->_controlView, "cell && !cell->controlView()"))
        return;
    if (_cell)
        _cell->_controlView = nullptr;
    _cell = std::move(cell);
    _cell->_controlView = this;
    contentDidChange();
}

void PNControl::contentDidChange() {
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

DWSize PNControl::intrinsicContentSize() const {
    return _cell ? _cell->cellSizeForBounds(bounds()) : Base::intrinsicContentSize();
}

void PNControl::drawRect(DWContext& context, const DWRect&) {
    if (_cell)
        _cell->drawWithFrame(context, bounds());
}

// Focus

bool PNControl::canBecomeKeyView() const {
    return Base::canBecomeKeyView() && PNApplication::shared().isFullKeyboardAccessEnabled();
}

bool PNControl::showsFocusRing() const {
    if (!_cell || !_enabled || !isFirstResponder() || focusRingType() == PNFocusRingType::None)
        return false;
    // A pop-up has the keyboard without becoming the key window.
    return window()->isKeyWindow() || window()->level() == PNWindowLevel::PopUpMenu;
}

void PNControl::viewDidChangeFocus() {
    setNeedsDisplay();
    if (PNScrollView* scrollView = PNScrollView::enclosing(*this); scrollView && isFirstResponder())
        scrollView->scrollToShow(*this);
}

void PNControl::updateLayer() {
    if (!showsFocusRing()) {
        // The ring exists only while it shows. It is made on first need, and its shape is taken
        // from the cell on each update because the bounds may have changed.
        if (_focusRing)
            std::exchange(_focusRing, nullptr)->removeFromSuperlayer();
        return;
    }
    if (!_focusRing) {
        _focusRing = PNMake<FocusRingLayer>();
        layer()->addSublayer(_focusRing);
    }
    _focusRing->surround(_cell->focusRingMaskForFrame(bounds()));
}

// Tracking

PNScrollView* PNControl::scrollViewToDrag() const {
    return yieldsToScrolling() ? PNScrollView::enclosing(*this) : nullptr;
}

void PNControl::mouseDown(const PNEvent& event) {
    const auto self = PNRetain(this);
    // The release of an earlier press may have gone to a nested loop.
    endTracking(nullptr);
    // Comes before the check for _enabled, so that a drag which starts on a disabled control can
    // still scroll.
    if (PNScrollView* scrollView = scrollViewToDrag())
        scrollView->beginDrag(event);
    if (!_enabled)
        return;
    // Set before the call, because startTracking may itself lead to endTracking. Storing its
    // answer afterwards would then revive a press that has already ended. A refused press is
    // cleared without a stopTracking.
    _isTracking = true;
    if (!startTracking(event))
        _isTracking = false;
}

void PNControl::mouseDragged(const PNEvent& event) {
    const auto self = PNRetain(this);
    if (PNScrollView* scrollView = scrollViewToDrag(); scrollView && scrollView->continueDrag(event))
        endTracking(nullptr);
    else if (_isTracking)
        continueTracking(event);
}

void PNControl::mouseUp(const PNEvent& event) {
    endTracking(&event);
}

void PNControl::viewWillMoveToWindow(PNWindow* window) {
    Base::viewWillMoveToWindow(window);
    if (window != this->window())
        endTracking(nullptr);
}

void PNControl::endTracking(const PNEvent* event) {
    const auto self = PNRetain(this);
    // The flag falls before stopTracking runs. If that sends an action which takes the control out
    // of its window, viewWillMoveToWindow calls in here again, finds false and does nothing, so a
    // press is stopped once.
    if (std::exchange(_isTracking, false))
        stopTracking(event);
}

PNView* PNPassiveControl::hitTest(DWPoint point) {
    PNView* hit = Base::hitTest(point);
    // Only a hit on the control itself is passed over; a hit on a subview stands.
    return hit == this && toolTip().empty() && !mouseDownCanMoveWindow() ? nullptr : hit;
}
