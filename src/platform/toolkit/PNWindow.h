#pragma once

#include "platform/graphics/PNColor.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNScreen.h"
#include "platform/toolkit/PNView.h"

class DWImage;
class LMCompositor;
class LMLayer;
class PNWindowController;
class QWindow;
class WindowSurface;

// Posted by the window concerned. For a sheet, that is the window it is attached to.
inline constexpr std::string_view PNWindowDidBecomeKeyNotification = "PNWindowDidBecomeKeyNotification";
inline constexpr std::string_view PNWindowDidResignKeyNotification = "PNWindowDidResignKeyNotification";
inline constexpr std::string_view PNWindowDidResizeNotification = "PNWindowDidResizeNotification";
inline constexpr std::string_view PNWindowWillCloseNotification = "PNWindowWillCloseNotification";
inline constexpr std::string_view PNWindowWillBeginSheetNotification = "PNWindowWillBeginSheetNotification";
inline constexpr std::string_view PNWindowDidEndSheetNotification = "PNWindowDidEndSheetNotification";

enum class PNWindowStyleMask : unsigned { Borderless = 0, Titled = 1, Closable = 2, Miniaturizable = 4, Resizable = 8 };
PN_OPTION_SET(PNWindowStyleMask);
inline constexpr PNWindowStyleMask PNWindowStyleStandard = PNWindowStyleMask(15);

enum class PNWindowLevel {
    Normal = 0,
    /// Stays above the normal windows.
    Floating = 3,
    /// For a child window that takes all input while it shows, also a click outside it (which then has a location
    /// outside its frame).
    PopUpMenu = 101,
    /// Covers the desktop's panels too: such a window is full screen while its frame is its screen's.
    Shielding = 1000,
};

enum class PNModalResponse { Abort = -1001, Cancel = 0, OK = 1 };

/// A window of the desktop, of a host's Qt window or of an off-screen `PNScreen`, filled by one content view.
///
/// Whoever makes a window owns it, and it leaves the screen when it is destroyed; a parent also owns its child
/// windows and its sheet. It may be closed or let go of inside its own event. The frame is that of the content, in
/// screen coordinates: what the desktop draws around it does not count. The desktop may have the last word on a
/// frame, and on Wayland only child windows have a position, relative to their parent.
///
/// Keys: "frame", "title", "visible", "keyWindow", "firstResponder", "fullScreen", "alphaValue". Main thread: showing,
/// closing, the content view, the frame or the first responder changed from elsewhere goes to the assertion handler,
/// and does nothing.
class PNWindow : public PNResponder, public PNAccessibility, public PNAnimatable {
    PN_OBJECT(PNWindow, PNResponder);

public:
    /// Nothing is asked of the desktop until the window is first shown. A null screen means the main one.
    explicit PNWindow(const DWRect& contentRect, PNWindowStyleMask styleMask = PNWindowStyleStandard,
                      std::shared_ptr<PNScreen> screen = nullptr);
    ~PNWindow() override;

    /// Starts as a plain view, and always has the window's size.
    const std::shared_ptr<PNView>& contentView() const { return _contentView; }
    void setContentView(std::shared_ptr<PNView> view);
    PNWindowController* windowController() const { return _windowController; }

    // Looks

    PNWindowStyleMask styleMask() const { return _styleMask; }
    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    PNColor backgroundColor() const;
    void setBackgroundColor(PNColor color);
    bool isOpaque() const { return _opaque; }
    /// Before the window is first shown. Where the desktop cannot blend windows, mostly clear pixels are cut away.
    void setOpaque(bool opaque) { _opaque = opaque; }
    double alphaValue() const { return _alphaValue; }
    void setAlphaValue(double alpha);
    PNAppearance appearance() const { return _appearance; }
    void setAppearance(PNAppearance appearance);
    PNAnimator animator() { return PNAnimator(*this); }

    // Geometry

    DWRect frame() const { return _frame; }
    void setFrame(const DWRect& frame);
    void setFrameOrigin(DWPoint origin) {
        if (PNAssertMainThread())
            setFrame({origin, _frame.size});
    }
    /// Keeps the top left corner in place.
    void setContentSize(DWSize size);
    void center();
    std::shared_ptr<PNScreen> screen() const;
    double backingScaleFactor() const;
    bool inLiveResize() const { return _liveResizeTimer.isValid(); }
    DWPoint convertPointToScreen(DWPoint point) const { return point + _frame.origin; }
    DWPoint convertPointFromScreen(DWPoint point) const { return point - _frame.origin; }
    DWRect convertRectToScreen(const DWRect& rect) const { return {convertPointToScreen(rect.origin), rect.size}; }

    // Showing

    bool isVisible() const { return _visible; }
    void orderFront();
    void makeKeyAndOrderFront();
    /// Takes the child windows along.
    void orderOut();
    /// Posts `PNWindowWillCloseNotification` and orders out.
    void close();
    /// What the desktop's close button does. A window that is not `Closable` stays, and gets an Escape key instead.
    virtual void performClose();
    PNWindowLevel level() const { return _level; }
    void setLevel(PNWindowLevel level);
    bool isFullScreen() const { return _fullScreen; }
    void toggleFullScreen();

    /// Shows the window as a piece of a Qt host's interface, and answers the Qt window for the host to place, for
    /// instance with `QWidget::createWindowContainer`. Either side may end first. Null off screen.
    QWindow* embeddedQtWindow();

    // Child windows, sheets and modal windows

    PNWindow* parentWindow() const { return _parentWindow; }
    const std::vector<std::shared_ptr<PNWindow>>& childWindows() const { return _childWindows; }
    /// The child shows above this window, on the same screen and whenever this one does, and moves with it.
    void addChildWindow(std::shared_ptr<PNWindow> child);
    /// Also orders it out.
    void removeChildWindow(PNWindow& child);

    /// Shows `sheet` over this window, which takes no input until `endSheet`. A second sheet waits for its turn.
    void beginSheet(const std::shared_ptr<PNWindow>& sheet, std::function<void(PNModalResponse)> completion = {});
    void endSheet(PNWindow& sheet, PNModalResponse response = PNModalResponse::OK);
    PNWindow* attachedSheet() const;
    bool isSheet() const { return _parentWindow && _parentWindow->attachedSheet() == this; }
    /// Whether `PNApplication::runModalForWindow` is running for this window.
    bool isModalPanel() const;

    // Keyboard focus

    /// Whether key presses come here.
    bool isKeyWindow() const;
    /// False for a borderless child window: its parent keeps the keyboard.
    virtual bool canBecomeKeyWindow() const;
    /// The window itself when nothing else is.
    PNResponder* firstResponder() const;
    /// Null means the window. False when the old responder does not resign, or the new one refuses.
    bool makeFirstResponder(PNResponder* responder);
    void selectNextKeyView();
    void selectPreviousKeyView();
    /// Forgets every `PNView::nextKeyView`, so that Tab goes in reading order until views are linked again.
    void recalculateKeyViewLoop();

    // Events

    /// Hands an event to the view that it is meant for. Events come here from `PNApplication::sendEvent`.
    virtual void sendEvent(const PNEvent& event);
    /// The view that a click at this point of the window would reach. Null while a sheet is attached.
    PNView* viewAtPoint(DWPoint point) const;
    /// Waits in the tracking mode for the application's next event of these types, and gives its location in this
    /// window. Nothing once the window has left the screen or the application is stopping.
    std::optional<PNEvent> nextEventMatchingMask(PNEventMask mask);
    DWPoint mouseLocationOutsideOfEventStream() const { return convertPointFromScreen(PNEvent::mouseLocation()); }
    /// Whether the first responder gets `mouseMoved` too. Tracking areas work either way.
    bool acceptsMouseMovedEvents() const { return _acceptsMouseMovedEvents; }
    void setAcceptsMouseMovedEvents(bool accepts) { _acceptsMouseMovedEvents = accepts; }
    bool ignoresMouseEvents() const { return _ignoresMouseEvents; }
    /// Before the window is first shown.
    void setIgnoresMouseEvents(bool ignores) { _ignoresMouseEvents = ignores; }
    bool isMovableByWindowBackground() const { return _movableByWindowBackground; }
    void setMovableByWindowBackground(bool movable) { _movableByWindowBackground = movable; }

    PNResponder* nextResponder() const override;
    /// Tab and Backtab move the focus.
    void keyDown(const PNEvent& event) override;
    void mouseDragged(const PNEvent& event) override;

    // Layout and drawing. Both happen by themselves at the end of each pass of the run loop.

    void layoutIfNeeded();
    void displayIfNeeded();
    /// What the window shows now, at its scale.
    std::shared_ptr<DWImage> snapshot();
    /// Whether what lies behind the window shows through unchanged at this point.
    bool isClearAtPoint(DWPoint point);
    /// How many pixels the window has painted in its life.
    std::uint64_t paintedPixelCount() const { return _paintedPixelCount; }

    // State that outlasts the process

    /// Restores the state of the views and their controllers from the user's defaults under this name, and from then
    /// on saves it there when it is invalidated and when the window closes. Call it once the content is in place.
    void setRestorationName(std::string name);
    void encodeRestorableStateWithCoder(PNCoder& coder) override;
    void restoreStateWithCoder(PNCoder& coder) override;
    void invalidateRestorableState() override;

    PNAccessibilityRole accessibilityRole() const override { return PNAccessibilityRole::Window; }
    std::string accessibilityLabel() const override { return _title; }
    DWRect accessibilityFrame() const override { return _frame; }
    /// A pop-up menu is a part of its parent window; every other window stands alone.
    std::shared_ptr<PNAccessibility> accessibilityParent() const override;
    Elements accessibilityChildren() override;

protected:
    void didConstruct() override;

private:
    friend class OffScreenSurface;
    friend class PNApplication;
    friend class PNCursor;
    friend class PNLayoutSystem;
    friend class PNQtWidgetSurface;
    friend class PNView;
    friend class PNWindowController;
    friend class QtWindowSurface;

    struct Sheet {
        std::shared_ptr<PNWindow> window;
        std::function<void(PNModalResponse)> completion;
    };

    static void declareKeys(PNKeys<Self>& keys);

    WindowSurface& surface();
    /// These four take on what is already true of the surface, whether the window or the desktop asked for it.
    void adoptFrame(const DWRect& frame);
    void adoptVisibility(bool visible);
    void adoptFullScreen(bool fullScreen);
    void adoptScale();
    void userDidResize();
    /// Whether constraints may resize the window. Not where a host or the desktop decides its size.
    bool canFollowLayout() const;
    void followLayout(DWSize size);
    void showFirstSheet();
    void removeAllSheets();

    void keyStatusDidChange();
    void notifyOfFocusChange(PNResponder* responder);
    void viewWillLeave(PNView& view);
    void viewDidHide(PNView& view);
    PNView::Views viewsInReadingOrder() const;
    PNView::Views keyViewsAfter(PNView* start) const;

    void sendMouseDown(const PNEvent& event, EventMethod method);
    void focusClickedView(PNView& view);
    void sendKeyDown(const PNEvent& event);
    void sendTouches(const PNEvent& event);

    void setNeedsUpdate();
    void paintFrame();
    void saveRestorableState();
    void visitRestorableResponders(const std::function<void(PNResponder&, const std::string& path)>& visit);

    DWRect _frame;
    std::shared_ptr<PNScreen> _screen;
    std::unique_ptr<WindowSurface> _surface;
    std::unique_ptr<LMCompositor> _compositor;
    std::shared_ptr<LMLayer> _rootLayer;
    double _scale = 1;
    bool _needsUpdate = true;
    bool _isUpdating = false;
    PNWindowStyleMask _styleMask;
    std::shared_ptr<PNView> _contentView;
    PNWindowController* _windowController = nullptr;
    std::string _title;
    PNAppearance _appearance;
    /// Where the constraints have stopped the resize that the user is making.
    DWSize _layoutMinSize;
    /// The last size that the constraints would not have. If the desktop comes back with it, it is final.
    DWSize _overruledSize;
    bool _isSizeImposed = false;
    PNWindowLevel _level = PNWindowLevel::Normal;
    double _alphaValue = 1;
    bool _opaque = true;
    bool _visible = false;
    bool _fullScreen = false;
    bool _acceptsMouseMovedEvents = false;
    bool _ignoresMouseEvents = false;
    bool _movableByWindowBackground = false;
    PNWindow* _parentWindow = nullptr;
    std::vector<std::shared_ptr<PNWindow>> _childWindows;
    std::uint64_t _paintedPixelCount = 0;
    std::vector<Sheet> _sheets;
    std::weak_ptr<PNResponder> _firstResponder;
    /// Gets the drags and the release that follow its press.
    std::weak_ptr<PNView> _pressedView;
    std::map<std::int64_t, std::weak_ptr<PNView>> _touchedViews;
    std::string _restorationName;
    PNTimer _saveTimer;
    PNTimer _frameTimer;
    PNTimer _liveResizeTimer;
    PNObservation _updateObservation;
};
