#pragma once

#include "platform/runtime/PNCoder.h"
#include "platform/toolkit/PNAnimator.h"
#include "platform/toolkit/PNAppearance.h"
#include "platform/toolkit/PNResponder.h"
#include "platform/toolkit/PNTrackingArea.h"
#include "platform/toolkit/accessibility/PNAccessibility.h"
#include "platform/toolkit/layout/PNLayoutConstraint.h"

class DWContext;
class LMLayer;
class PNLayoutGuide;
class PNPressGestureRecognizer;
class PNViewController;
class PNWindow;

/// Posted by a view after its frame has changed.
inline constexpr std::string_view PNViewFrameDidChangeNotification = "PNViewFrameDidChangeNotification";

/// A view is hidden while any of its bindings "hidden", "hidden2", "hidden3"... is true.
inline constexpr std::string_view PNHiddenBinding = "hidden";
inline constexpr std::string_view PNToolTipBinding = "toolTip";

/// Which of a view's margins and sides stretch when its superview is resized.
enum class PNAutoresizingMask : unsigned {
    NotSizable = 0,
    MinXMargin = 1,
    WidthSizable = 2,
    MaxXMargin = 4,
    MinYMargin = 8,
    HeightSizable = 16,
    MaxYMargin = 32,
};
PN_OPTION_SET(PNAutoresizingMask);

/// Which way each edge of a rectangle moves to reach a whole pixel.
enum class PNAlignmentOptions : unsigned { AllEdgesInward = 0xF, AllEdgesOutward = 0xF00, AllEdgesNearest = 0xF0000 };

enum class PNWindowOrderingMode { Below = -1, Above = 1 };
enum class PNUserInterfaceLayoutDirection { LeftToRight = 0, RightToLeft = 1 };
enum class PNFocusRingType { Default = 0, None = 1, Exterior = 2 };

/// A rectangle of a window that draws itself, takes events and holds further views.
///
/// A view owns its subviews, which lie back to front and may reach beyond it unless it clips them (`setClipsToBounds`).
/// Every view shows through one `LMLayer`: it either draws in `drawRect` or sets up that layer. Once per pass of the
/// run loop, a window calls `layout` on the views that need it, from the top down, and then has the marked ones draw.
///
/// Keys: "frame", "bounds", "hidden", "alphaValue", "toolTip", "window". Main thread: a change of the frame, the
/// bounds, the tree, the visibility, the opacity or a mark for layout or display from elsewhere goes to the assertion
/// handler, and does nothing.
class PNView : public PNResponder, public PNAccessibility, public PNAnimatable, public PNCoding, public PNLayoutItem {
    PN_OBJECT(PNView, PNResponder);

public:
    using Views = std::vector<std::shared_ptr<PNView>>;

    explicit PNView(const DWRect& frame = {});
    ~PNView() override;

    /// The view's own properties and its `archivedSubviews`, but no constraints.
    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

    // The tree

    PNView* superview() const { return _superview; }
    const Views& subviews() const { return _subviews; }
    PNWindow* window() const { return _window; }
    /// The controller whose view this is.
    PNViewController* viewController() const { return _viewController; }
    /// True for the view itself.
    bool isDescendantOf(const PNView* view) const;
    PNView* ancestorSharedWithView(const PNView* view) const;

    /// Takes the view from where it was. Moving among the same siblings only reorders.
    void addSubview(const std::shared_ptr<PNView>& view);
    /// Next to `sibling`; for null, below or above all of them.
    void addSubview(const std::shared_ptr<PNView>& view, PNWindowOrderingMode place, const PNView* sibling);
    void replaceSubview(PNView& oldView, const std::shared_ptr<PNView>& newView);
    void setSubviews(Views views);
    /// May be the end of the view.
    void removeFromSuperview();

    // Geometry. The frame is in the superview's coordinates, and the bounds, of the same size, in the view's own.

    DWRect frame() const { return _frame; }
    /// Goes through `setFrameOrigin` and `setFrameSize`.
    virtual void setFrame(const DWRect& frame);
    virtual void setFrameOrigin(DWPoint origin);
    virtual void setFrameSize(DWSize size);
    DWRect bounds() const { return {_boundsOrigin, _frame.size}; }
    virtual void setBoundsOrigin(DWPoint origin);
    /// Whether y grows downward in this view. The answer must not change.
    virtual bool isFlipped() const { return false; }
    /// What the ancestors' bounds leave of the bounds. Empty when hidden.
    DWRect visibleRect() const;

    // A null view stands for the window.
    DWPoint convertPointFromView(DWPoint point, const PNView* view) const;
    DWRect convertRectFromView(const DWRect& rect, const PNView* view) const;
    DWRect convertRectToView(const DWRect& rect, const PNView* view) const;
    /// Zero without a window.
    DWRect convertRectToScreen(const DWRect& rect) const;

    /// Pixels per point; 1 without a window.
    double backingScaleFactor() const;
    DWRect backingAlignedRect(const DWRect& rect, PNAlignmentOptions options) const;
    /// Rounds the origin and the size to whole pixels, so that a moving rectangle keeps its size.
    DWRect centerScanRect(const DWRect& rect) const;

    // Layout

    PNAutoresizingMask autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(PNAutoresizingMask mask);
    bool needsLayout() const { return _needsLayout; }
    void setNeedsLayout(bool needsLayout = true);
    /// Brings the layout of the whole tree up to date, in a window or not.
    void layoutSubtreeIfNeeded();
    /// Whether the user is dragging the window's edge.
    bool inLiveResize() const;
    PNUserInterfaceLayoutDirection userInterfaceLayoutDirection() const;
    /// Subviews inherit it. Without one, the application's holds.
    void setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection direction);

    // Constraints. The anchors are in `PNLayoutItem`.

    /// True, as at first: the view keeps the frame it is given, and constraints can only refer to it. False: the
    /// constraints give it its frame, through `setFrame`; what they leave open stays as it was last given.
    bool translatesAutoresizingMaskIntoConstraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    /// The active constraints that this view holds.
    const PNLayoutConstraints& constraints() const;
    /// Activates constraints among this view and its descendants, with this view as their holder.
    void addConstraints(const PNLayoutConstraints& constraints);
    void addLayoutGuide(const std::shared_ptr<PNLayoutGuide>& guide);
    void setNeedsUpdateConstraints();

    /// The size of the alignment rectangle that suits the content. `PNViewNoInstrinsicMetric` unless overridden.
    virtual DWSize intrinsicContentSize() const;
    /// To be called when the intrinsic size, the alignment insets or a baseline has changed.
    void invalidateIntrinsicContentSize();
    /// How hard the view resists growing beyond its intrinsic size. 250 at first.
    PNLayoutPriority contentHuggingPriority(PNLayoutOrientation orientation) const;
    void setContentHuggingPriority(PNLayoutPriority priority, PNLayoutOrientation orientation);
    /// How hard the view resists shrinking below its intrinsic size. 750 at first.
    void setContentCompressionResistancePriority(PNLayoutPriority priority, PNLayoutOrientation orientation);
    /// The smallest frame size that the constraints within this view allow.
    DWSize fittingSize();

    /// From the frame to the rectangle that constraints place.
    virtual PNEdgeInsets alignmentRectInsets() const { return {}; }
    DWRect alignmentRectForFrame(const DWRect& frame) const;
    /// From the alignment rectangle's bottom up to the last baseline.
    virtual double baselineOffsetFromBottom() const { return 0; }
    /// From the alignment rectangle's top down to the first baseline. Without one, the last baseline is the first.
    virtual std::optional<double> firstBaselineOffsetFromTop() const { return std::nullopt; }

    // Showing

    virtual bool isHidden() const { return _hidden; }
    virtual void setHidden(bool hidden);
    /// A view that its stack view has detached does not show either.
    bool isHiddenOrDetached() const { return isHidden() || _isDetached; }
    /// Counts a detached view as hidden, but not one whose `isHidden` only says that it is about to be.
    bool isHiddenOrHasHiddenAncestor() const;
    double alphaValue() const { return _alphaValue; }
    virtual void setAlphaValue(double alpha);
    void setClipsToBounds(bool clips);
    PNViewAnimator animator() { return PNViewAnimator(*this); }

    std::optional<PNAppearance> appearance() const { return _appearance; }
    void setAppearance(std::optional<PNAppearance> appearance);
    /// The view's own, or that of the nearest ancestor which has one, or the window's.
    PNAppearance effectiveAppearance() const;

    // Drawing

    /// Made by `makeBackingLayer` when first needed, so not to be called in a constructor by a class that overrides
    /// that. The view keeps the layer's geometry, opacity and visibility, and the layers of its subviews above the
    /// rest.
    const std::shared_ptr<LMLayer>& layer() const;
    /// Makes the view the host of a layer whose contents and delegate it leaves alone.
    void setLayer(std::shared_ptr<LMLayer> layer);
    bool needsDisplay() const { return _needsDisplay; }
    void setNeedsDisplay(bool needsDisplay = true);
    /// Draws in the view's coordinates. A view that does not override it has no pixels of its own; an override does
    /// not call this one. The very first call is a trial with an empty `dirtyRect`.
    virtual void drawRect(DWContext& context, const DWRect& dirtyRect);

    // Events

    /// The deepest view at a point of the *superview's* coordinates, or null.
    virtual PNView* hitTest(DWPoint point);
    /// Whether a point lies in a rectangle of this view, whose top edge counts and whose bottom edge does not.
    bool isMouseInRect(DWPoint point, const DWRect& rect) const;
    /// Offered every key press before the first responder. Asks the subviews unless overridden.
    virtual bool performKeyEquivalent(const PNEvent& event);
    /// Whether dragging here moves a window that `isMovableByWindowBackground`.
    virtual bool mouseDownCanMoveWindow() const { return true; }
    /// A view that takes touches gets them as such. Elsewhere the first finger acts as the mouse.
    bool acceptsTouchEvents() const { return _acceptsTouchEvents; }
    void setAcceptsTouchEvents(bool accepts) { _acceptsTouchEvents = accepts; }
    void addGestureRecognizer(std::shared_ptr<PNPressGestureRecognizer> recognizer);
    const auto& gestureRecognizers() const { return _gestureRecognizers; }

    /// Answers the area, for `removeTrackingArea`.
    std::shared_ptr<const PNTrackingArea> addTrackingArea(PNTrackingArea area);
    void removeTrackingArea(const std::shared_ptr<const PNTrackingArea>& area);
    const std::vector<std::shared_ptr<const PNTrackingArea>>& trackingAreas() const { return _trackingAreas; }
    const std::string& toolTip() const { return _toolTip; }
    void setToolTip(std::string toolTip);

    // Keyboard focus

    PNResponder* nextResponder() const override;
    bool isFirstResponder() const;
    /// Whether Tab stops here: the view accepts focus and is not hidden.
    virtual bool canBecomeKeyView() const;
    /// Whether a click gives the view the focus, if it accepts it.
    virtual bool takesFocusOnClick() const { return true; }
    PNView* nextKeyView() const { return _nextKeyView.lock().get(); }
    /// Held weakly. Where there is none, Tab goes on in reading order.
    void setNextKeyView(PNView* view) { _nextKeyView = PNWeak(view); }
    PNFocusRingType focusRingType() const { return _focusRingType; }
    void setFocusRingType(PNFocusRingType type);

    // Accessibility. A plain view is ignored until it is given a role.

    PNAccessibilityRole accessibilityRole() const override { return _accessibilityRole; }
    void setAccessibilityRole(PNAccessibilityRole role) { _accessibilityRole = role; }
    std::string accessibilityLabel() const override { return _accessibilityLabel; }
    void setAccessibilityLabel(std::string label);
    std::string accessibilityHelp() const override { return _toolTip; }
    DWRect accessibilityFrame() const override { return convertRectToScreen(bounds()); }
    bool isAccessibilityFocused() const override { return isFirstResponder(); }
    std::shared_ptr<PNAccessibility> accessibilityParent() const override;
    Elements accessibilityChildren() override;

    /// Names the view in saved state, in place of its position in the tree.
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    void invalidateRestorableState() override;

    void unbind(std::string_view binding) override;

protected:
    // For subclasses to override. Only those that say so do anything here.

    virtual void viewWillMoveToSuperview(PNView*) {}
    virtual void viewDidMoveToSuperview() {}
    virtual void viewWillMoveToWindow(PNWindow*) {}
    virtual void viewDidMoveToWindow() {}
    virtual void didAddSubview(PNView&) {}
    virtual void willRemoveSubview(PNView&) {}
    /// Also sent when it is an ancestor that hides or shows.
    virtual void viewDidHide() {}
    virtual void viewDidUnhide() {}
    /// Sent to the superview of a view whose own hidden flag has changed.
    virtual void subviewDidChangeHidden(PNView&) {}
    virtual void viewDidChangeBackingProperties() {}
    virtual void viewDidChangeEffectiveAppearance() {}
    /// The view has gained or lost the focus, or its window has become or ceased to be key while the view has it.
    virtual void viewDidChangeFocus() {}
    virtual void viewDidEndLiveResize() {}
    /// Sent when the view has entered a window or changed its size there.
    virtual void updateTrackingAreas() {}
    /// Called before the first layout and after `setNeedsUpdateConstraints`, subviews first.
    virtual void updateConstraints() {}
    /// Places the subviews. An override calls `Base::layout()`.
    virtual void layout();
    /// Applies the subviews' autoresizing masks.
    virtual void resizeSubviewsWithOldSize(DWSize oldSize);
    /// All of a plain view's, and none of a subclass's, which is taken to build its own.
    virtual Views archivedSubviews() const;
    /// A plain layer.
    virtual std::shared_ptr<LMLayer> makeBackingLayer();
    /// Called before `drawRect` when the view needs display, for views that set their layer's properties.
    virtual void updateLayer() {}

    /// Combines the bindings `name`, `name`2, `name`3... Answers nothing when `binding` is not one of them, and else
    /// whether any of them now has the value `decisive`. A missing `value` means that the binding has gone.
    std::optional<bool> combineBindings(std::string_view name, bool decisive, std::string_view binding,
                                        std::optional<bool> value);
    void applyBinding(std::string_view binding, const PNValue& value) override;

private:
    friend class PNLayoutSystem;
    friend class PNViewAnimator;
    friend class PNViewController;
    friend class PNWindow;
    class LayerDelegate;

    static void declareKeys(PNKeys<Self>& keys);

    /// Visits this view and everything below it, parents first. The visitor may change the tree.
    void visitSubtree(const std::function<void(PNView&)>& visit);
    void insertSubview(const std::shared_ptr<PNView>& view, PNWindowOrderingMode place, const PNView* sibling);
    void unlink();
    /// Gives the view another superview, none, or a window whose content it is, with all the callbacks.
    void move(PNView* superview, PNWindow* window, const std::function<void()>& link);
    void didChangeWindow();
    void setDetached(bool isDetached);
    void sendVisibilityChange(bool hidden);
    void sendAppearanceChange();
    void frameDidChange(const DWRect& oldFrame);
    void runLayoutPass();
    void runDisplayPass();
    /// Marks the way down to this view for the window's next passes.
    void scheduleUpdate();

    void adoptLayer(std::shared_ptr<LMLayer> layer);
    void syncLayerGeometry();
    void syncLayerVisibility();
    void syncLayerOpacity();
    void syncLayerColorScheme();
    void adoptBackingScale();
    void syncLayerOrder(PNView& subview);
    bool overridesDrawRect();
    void fadeToHidden(bool hidden);
    double fadeLevel() const { return _fadeLevel.value_or(_hidden ? 0 : 1); }
    void setFadeLevel(double level);

    PNView* _superview = nullptr;
    PNWindow* _window = nullptr;
    PNViewController* _viewController = nullptr;
    Views _subviews;

    DWRect _frame;
    DWPoint _boundsOrigin;
    double _backingScale = 1;
    PNAutoresizingMask _autoresizingMask = PNAutoresizingMask::NotSizable;
    double _alphaValue = 1;
    bool _hidden = false;
    bool _isDetached = false;
    bool _isSettingFrame = false;
    bool _needsLayout = true;
    bool _subtreeNeedsLayout = true;
    bool _needsDisplay = true;
    bool _subtreeNeedsDisplay = true;
    std::optional<bool> _overridesDrawRect;
    bool _hostsLayer = false;
    /// Present while the picture catches up with `_hidden`.
    std::optional<double> _fadeLevel;
    bool _acceptsTouchEvents = false;

    std::shared_ptr<LMLayer> _layer;
    std::shared_ptr<LayerDelegate> _layerDelegate;
    std::optional<PNAppearance> _appearance;
    std::optional<PNUserInterfaceLayoutDirection> _layoutDirection;

    std::weak_ptr<PNView> _nextKeyView;
    PNFocusRingType _focusRingType = PNFocusRingType::Default;
    PNAccessibilityRole _accessibilityRole = PNAccessibilityRole::None;
    std::string _accessibilityLabel;
    std::string _identifier;
    std::string _toolTip;
    std::vector<std::shared_ptr<const PNTrackingArea>> _trackingAreas;
    std::vector<std::shared_ptr<PNPressGestureRecognizer>> _gestureRecognizers;
    std::map<std::string, bool, std::less<>> _combinedBindings;
};
