#pragma once

#include "platform/graphics/DWPath.h"
#include "platform/graphics/PNColor.h"
#include "platform/graphics/PNFont.h"
#include "platform/toolkit/PNView.h"

class PNCell;
class PNScrollView;

/// A control is enabled while all of its bindings "enabled", "enabled2", "enabled3"... are true.
inline constexpr std::string_view PNEnabledBinding = "enabled";
/// The bound object becomes the control's target, and the binding's `selectorName` its action.
inline constexpr std::string_view PNTargetBinding = "target";
/// A button's state, a slider's number or a label's contents. What the user changes is written back.
inline constexpr std::string_view PNValueBinding = "value";
inline constexpr std::string_view PNMinValueBinding = "minValue";
inline constexpr std::string_view PNMaxValueBinding = "maxValue";
inline constexpr std::string_view PNTitleBinding = "title";
inline constexpr std::string_view PNImageBinding = "image";

/// `PNColor::controlColor` as it comes out on the black of the control strip. It is opaque, so that a button there
/// merges with a background of the same colour.
inline constexpr PNColor PNKeyrailControlColor = PNColor::colorWithWhite(0.22);

enum class PNControlSize { Regular = 0, Small = 1 };

/// A view that shows a value and tells a target when the user has acted on it.
///
/// Setting a value in code never sends the action. The target is held weakly; without one, the action goes along
/// the responder chain. A control may be released inside its own action. Tab reaches it under full keyboard access,
/// while a click leaves the focus where it is.
///
/// Keys: "enabled", "target". Main thread.
class PNControl : public PNView {
    PN_OBJECT(PNControl, PNView);

public:
    explicit PNControl(const DWRect& frame = {});
    ~PNControl() override;

    // The action

    std::shared_ptr<PNObject> target() const { return _target.lock(); }
    void setTarget(PNObject* target) { assign("target", _target, PNWeak(target)); }
    /// Empty for none.
    const std::string& action() const { return _action; }
    void setAction(std::string action) { _action = std::move(action); }
    /// A continuous button repeats its action while it is held, and a continuous slider sends it while it moves.
    bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }
    /// Does what a change by the user does: writes the value back through its binding, then sends the action.
    /// Answers whether anybody took the action.
    bool sendAction();

    // State and looks

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    PNControlSize controlSize() const { return _controlSize; }
    void setControlSize(PNControlSize size);
    /// Unless it has been set, the system font that goes with the control's size and appearance.
    PNFont font() const;
    void setFont(PNFont font);
    /// Controls are taller and flatter in the control strip's appearance.
    bool isInControlStrip() const;

    DWSize intrinsicContentSize() const override;
    void drawRect(DWContext& context, const DWRect& dirtyRect) override;
    bool acceptsFirstResponder() const override { return _enabled; }
    bool canBecomeKeyView() const override;
    bool takesFocusOnClick() const override { return false; }
    bool mouseDownCanMoveWindow() const override { return false; }
    void mouseDown(const PNEvent& event) override;
    void mouseDragged(const PNEvent& event) override;
    void mouseUp(const PNEvent& event) override;
    bool isAccessibilityEnabled() const override { return _enabled; }
    void bind(std::string_view binding, PNObject& object, std::string_view keyPath,
              const PNBindingOptions& options = {}) override;

protected:
    const std::shared_ptr<PNCell>& installedCell() const { return _cell; }
    void installCell(std::shared_ptr<PNCell> cell);
    /// Says that the control looks different, and may want another size.
    virtual void contentDidChange();
    /// The body of a setter whose field shows. Does nothing for an equal value.
    template <class Field>
    void assignContent(Field& field, std::type_identity_t<Field> value) {
        if (field == value)
            return;
        field = std::move(value);
        contentDidChange();
    }

    // A press of the mouse or a finger. One that `startTracking` accepts ends in exactly one `stopTracking`, also
    // when the control has been disabled meanwhile. The event is null for a press that is broken off.

    virtual bool startTracking(const PNEvent&) { return false; }
    virtual void continueTracking(const PNEvent&) {}
    virtual void stopTracking(const PNEvent*) {}
    void endTracking(const PNEvent* event);
    bool isTracking() const { return _isTracking; }
    /// Whether dragging from this control moves a scroll view around it, and breaks off the press.
    virtual bool yieldsToScrolling() const { return true; }

    void applyBinding(std::string_view binding, const PNValue& value) override;
    void updateLayer() override;
    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidChangeFocus() override;
    void viewDidChangeEffectiveAppearance() override { contentDidChange(); }

private:
    class FocusRingLayer;

    static void declareKeys(PNKeys<Self>& keys);
    PNScrollView* scrollViewToDrag() const;
    bool showsFocusRing() const;

    std::weak_ptr<PNObject> _target;
    std::string _action;
    std::shared_ptr<PNCell> _cell;
    std::optional<PNFont> _font;
    PNControlSize _controlSize = PNControlSize::Regular;
    bool _enabled = true;
    bool _continuous = false;
    bool _isTracking = false;
    std::shared_ptr<FocusRingLayer> _focusRing;
};

/// A control that only shows something. It never has the focus, and clicks reach what lies under it, unless it has
/// a tool tip or can move the window.
class PNPassiveControl : public PNControl {
    PN_OBJECT(PNPassiveControl, PNControl);

public:
    using PNControl::PNControl;

    PNView* hitTest(DWPoint point) override;
    bool acceptsFirstResponder() const override { return false; }
    // Past the control's own tracking on purpose, so that the press goes on to what lies under it.
    // NOLINTBEGIN(bugprone-parent-virtual-call)
    void mouseDown(const PNEvent& event) override { PNView::mouseDown(event); }
    void mouseDragged(const PNEvent& event) override { PNView::mouseDragged(event); }
    void mouseUp(const PNEvent& event) override { PNView::mouseUp(event); }
    // NOLINTEND(bugprone-parent-virtual-call)
};
