// A window's content, geometry, visibility and frames.

#include "platform/toolkit/PNWindow.h"

#include "platform/graphics/DWImage.h"
#include "platform/layers/LMCompositor.h"
#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNViewController.h"
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"
#include "platform/toolkit/private/OffScreenSurface.h"
#include "platform/toolkit/private/Pointer.h"
#include "platform/toolkit/private/QtWindowSurface.h"

namespace {

/// After the observers that change views.
constexpr int updateOrder = 1000;
constexpr double frameInterval = 1.0 / 60;
/// The desktop does not say when the user lets go of the window's edge; this much quiet stands for it.
constexpr double liveResizePause = 0.25;

} // namespace

PNWindow::PNWindow(const DWRect& contentRect, PNWindowStyleMask styleMask, std::shared_ptr<PNScreen> screen)
    : _frame(contentRect.isFinite() ? contentRect : DWRect()), _screen(std::move(screen)),
      _compositor(std::make_unique<LMCompositor>([this] { setNeedsUpdate(); })), _rootLayer(PNMake<LMLayer>()),
      _styleMask(styleMask) {
    // Without a screen this is provisional: `orderFront` has `adoptScale` ask the surface before
    // anything shows.
    _scale = _screen ? _screen->backingScaleFactor() : 1;
    _rootLayer->setAnimatesImplicitly(false);
    _rootLayer->setFrame({{}, _frame.size});
    _rootLayer->setBackgroundColor(PNColor::windowBackgroundColor());
    _rootLayer->setColorScheme(DWColorScheme::Dark);
    _compositor->setRootLayer(_rootLayer);
    _compositor->setScale(_scale);
}

void PNWindow::didConstruct() {
    Base::didConstruct();
    setContentView(PNMake<PNView>());
}

PNWindow::~PNWindow() {
    // Saved while the content view is still in place.
    if (_saveTimer.isValid())
        saveRestorableState();
    // First, so that nobody who hears of a sheet's end finds this window still to be the main one.
    orderOut();
    removeAllSheets();
    // A child may have other owners and live on, so its raw pointer to this window has to be
    // cleared.
    for (const auto& child : std::exchange(_childWindows, {}))
        child->_parentWindow = nullptr;
    setContentView(nullptr);
    // Members die in reverse order of declaration, so the compositor would outlast most of the
    // others, and its callback calls `setNeedsUpdate` on this window.
    _compositor.reset();
}

void PNWindow::declareKeys(PNKeys<Self>& keys) {
    keys.add("frame", &Self::frame, &Self::setFrame);
    keys.add("title", &Self::title, &Self::setTitle);
    keys.add("alphaValue", &Self::alphaValue, &Self::setAlphaValue);
    // This key and the next three have no setter: they can be read by name, but change only
    // through the window's methods.
    keys.add("visible", &Self::isVisible);
    keys.add("keyWindow", &Self::isKeyWindow);
    keys.add("firstResponder", &Self::firstResponder);
    keys.add("fullScreen", &Self::isFullScreen);
    keys.action("performClose:", &Self::performClose);
    keys.action("toggleFullScreen:", &Self::toggleFullScreen);
}

// Makes the surface on first use. Until then `screen()` answers from the parent window or the
// constructor's screen, and that answer picks the kind of surface; afterwards the surface itself
// says which screen it is on.
WindowSurface& PNWindow::surface() {
    if (!_surface) {
        if (const auto home = screen(); home->isOffScreen())
            _surface = std::make_unique<OffScreenSurface>(*this, home);
        else
            _surface = makeQtWindowSurface(*this, *home);
    }
    return *_surface;
}

void PNWindow::setContentView(std::shared_ptr<PNView> view) {
    if (!PNAssertMainThread())
        return;
    if (view == _contentView)
        return;
    // The copy keeps the old view alive until its removal is done, whatever happens to
    // `_contentView` meanwhile.
    if (const auto previous = _contentView)
        previous->removeFromSuperview();
    if (!view)
        return;
    view->move(nullptr, this, [&] {
        _contentView = view;
        _rootLayer->addSublayer(view->layer());
        // Before the view hears of its window: a layout from then on takes its size for the window's.
        view->setFrame({{}, _frame.size});
    });
}

PNAccessibility::Elements PNWindow::accessibilityChildren() {
    Elements children;
    if (_contentView)
        children.push_back(_contentView);
    for (const auto& child : _childWindows)
        if (child->_visible && child->_level == PNWindowLevel::PopUpMenu)
            children.push_back(child);
    return children;
}

std::shared_ptr<PNAccessibility> PNWindow::accessibilityParent() const {
    return PNRetain(_level == PNWindowLevel::PopUpMenu ? _parentWindow : nullptr);
}

// Looks

void PNWindow::setTitle(std::string title) {
    assign("title", _title, std::move(title));
    if (_surface)
        _surface->updateProperties();
}

PNColor PNWindow::backgroundColor() const {
    return _rootLayer->backgroundColor();
}

void PNWindow::setBackgroundColor(PNColor color) {
    _rootLayer->setBackgroundColor(color);
}

void PNWindow::setAlphaValue(double alpha) {
    animator().stopAnimatingKey("alphaValue");
    assign("alphaValue", _alphaValue, PNClamp(alpha, 0, 1));
    if (_surface)
        _surface->updateProperties();
}

void PNWindow::setAppearance(PNAppearance appearance) {
    if (std::exchange(_appearance, appearance) == appearance)
        return;
    _rootLayer->setColorScheme(appearance.isDark() ? DWColorScheme::Dark : DWColorScheme::Light);
    // A content view with an appearance of its own does not take the window's, so it has nothing
    // to hear.
    if (_contentView && !_contentView->appearance())
        _contentView->sendAppearanceChange();
}

// Geometry

void PNWindow::setFrame(const DWRect& frame) {
    if (!PNAssertMainThread())
        return;
    // Comes before the check for finite numbers, so even a frame that is turned down ends a
    // running animation.
    animator().stopAnimatingKey("frame");
    if (!frame.isFinite())
        return;
    const auto self = PNRetain(this);
    // An imposed size stays imposed while the window only moves. Any other size lifts it, and
    // `canFollowLayout` may then let the constraints resize the window again.
    _isSizeImposed = _isSizeImposed && frame.size == _frame.size;
    // Desktops place windows on whole points.
    adoptFrame({std::round(frame.minX()), std::round(frame.minY()), std::fmax(std::round(frame.width()), 0),
                std::fmax(std::round(frame.height()), 0)});
    if (_surface)
        _surface->updateFrame();
}

void PNWindow::adoptFrame(const DWRect& frame) {
    // Also ends the round trip when the surface reports a frame that the window has already taken
    // on.
    if (frame == _frame)
        return;
    // Lives until the method returns, so the change of the key spans the children, the content and
    // the notification.
    auto change = changing("frame");
    const DWRect oldFrame = std::exchange(_frame, frame);
    // Children move by the same offset: if the parent goes from (100, 100) to (130, 90), a child
    // at (150, 200) goes to (180, 190). The loop runs over a copy because moving a child can run
    // code that changes the list.
    for (const auto& child : std::vector(_childWindows))
        child->setFrameOrigin(child->_frame.origin + (_frame.origin - oldFrame.origin));
    Pointer::shared().setNeedsTracking();
    if (_frame.size == oldFrame.size)
        return;

    _rootLayer->setFrame({{}, _frame.size});
    if (const auto content = _contentView)
        content->setFrame({{}, _frame.size});
    // Posted last, so observers find the root layer and the content view already at the new size.
    PNNotificationCenter::defaultCenter().post(PNWindowDidResizeNotification, this);
}

void PNWindow::userDidResize() {
    const auto end = [this] {
        if (std::exchange(_layoutMinSize, {}) != DWSize{} && _surface)
            _surface->updateProperties();
        if (const auto content = _contentView)
            content->visitSubtree([](PNView& view) { view.viewDidEndLiveResize(); });
    };
    // Each call puts a new timer in place of the last. With calls at 0, 0.1 and 0.2 seconds, the
    // resize ends at 0.45. `inLiveResize` is true for as long as this timer is valid.
    _liveResizeTimer = PNTimer::after(liveResizePause, ifAlive(end), PNRunLoopMode::Common);
}

bool PNWindow::canFollowLayout() const {
    return !_fullScreen && !_isSizeImposed && _level != PNWindowLevel::Shielding &&
           !(_surface && _surface->isEmbedded());
}

void PNWindow::followLayout(DWSize size) {
    if (size == _frame.size)
        return;
    // Has to be noted before `setContentSize` below replaces the frame.
    _overruledSize = _frame.size;
    if (inLiveResize() && _surface) {
        // Only a dimension in which the layout wants more than the frame has is recorded. For a
        // frame of 300 by 200 and a layout of 320 by 180, the width becomes 320 and the height
        // keeps its earlier value.
        _layoutMinSize = {size.width > _frame.width() ? size.width : _layoutMinSize.width,
                          size.height > _frame.height() ? size.height : _layoutMinSize.height};
        _surface->updateProperties();
    }
    setContentSize(size);
}

void PNWindow::setContentSize(DWSize size) {
    if (!PNAssertMainThread())
        return;
    // The y axis points up, so `maxY` is the top edge. A frame with y 100 and height 200 has its
    // top at 300; at a new height of 150, y becomes 150 and the top stays at 300.
    setFrame({{_frame.minX(), _frame.maxY() - size.height}, size});
}

void PNWindow::center() {
    if (!PNAssertMainThread())
        return;
    setFrameOrigin(screen()->visibleFrame().center() - DWPoint{_frame.width() / 2, _frame.height() / 2});
}

std::shared_ptr<PNScreen> PNWindow::screen() const {
    if (_surface)
        return _surface->screen();
    if (_parentWindow)
        return _parentWindow->screen();
    return _screen ? _screen : PNScreen::mainScreen();
}

double PNWindow::backingScaleFactor() const {
    return _scale;
}

void PNWindow::adoptScale() {
    // Makes the surface if there is none yet. The new scale is stored either way; the rest is only
    // for a scale that differs from the old one.
    if (std::exchange(_scale, surface().scale()) == surface().scale())
        return;
    _compositor->setScale(_scale);
    if (const auto content = _contentView)
        content->visitSubtree([](PNView& view) { view.adoptBackingScale(); });
}

// Showing

void PNWindow::orderFront() {
    if (!PNAssertMainThread())
        return;
    const auto self = PNRetain(this);
    // The order matters: a new scale marks every view for layout, and the layout may still resize
    // the window, so both are settled before the surface shows.
    adoptScale();
    layoutIfNeeded();
    surface().show();
    adoptVisibility(true);
}

void PNWindow::makeKeyAndOrderFront() {
    if (!PNAssertMainThread())
        return;
    const auto self = PNRetain(this);
    orderFront();
    // Showing runs observers and other outside code, which may have hidden the window again.
    if (_visible && canBecomeKeyWindow())
        surface().activate();
}

void PNWindow::orderOut() {
    if (!PNAssertMainThread())
        return;
    const auto self = PNRetain(this);
    adoptVisibility(false);
    // Checked again because an observer of "visible" may have shown the window meanwhile. A window
    // that never had a surface does not get one just to hide it.
    if (_surface && !_visible)
        _surface->hide();
}

void PNWindow::close() {
    if (!PNAssertMainThread())
        return;
    const auto self = PNRetain(this);
    // Closing a window that is already hidden neither saves nor posts, but still ends its sheets.
    if (_visible) {
        saveRestorableState();
        PNNotificationCenter::defaultCenter().post(PNWindowWillCloseNotification, this);
    }
    removeAllSheets();
    if (isSheet())
        _parentWindow->endSheet(*this, PNModalResponse::Abort);
    orderOut();
}

void PNWindow::performClose() {
    if (!PNAssertMainThread())
        return;
    if (PNHasAny(_styleMask, PNWindowStyleMask::Closable))
        return close();
    PNApplication::shared().postEvent(
        {.type = PNEventType::KeyDown, .window = PNWeak(this), .charactersIgnoringModifiers = {PNEscapeCharacter}});
}

void PNWindow::adoptVisibility(bool visible) {
    if (visible == _visible)
        return;
    auto change = changing("visible");
    _visible = visible;
    if (visible) {
        PNApplication::shared().windowDidShow(*this);
        // This is what drives layout and drawing: `displayIfNeeded` runs each time the main run
        // loop is about to wait, for as long as the window is visible.
        _updateObservation =
            PNRunLoop::main().observeBeforeWaiting(updateOrder, ifAlive([this] { displayIfNeeded(); }));
        // Set directly, since `setNeedsUpdate` does not wake the run loop when the mark is already
        // there, as it is in a new window.
        _needsUpdate = true;
        PNRunLoop::main().wakeUp();
    } else {
        _updateObservation.cancel();
        _frameTimer.invalidate();
        _compositor->setVisible(false);
        PNApplication::shared().windowDidHide(*this);
        AccessibilityBridge::elementsDidLeave();
    }

    // Reads `_visible` anew for each child, so if one of them causes this window to change again,
    // the rest follow its latest state. The copy guards against changes to the list.
    for (const auto& child : std::vector(_childWindows))
        _visible ? child->orderFront() : child->orderOut();
    if (const auto content = _contentView) {
        content->visitSubtree([](PNView& view) {
            if (view._viewController)
                view._viewController->updateAppearance();
        });
    }
    Pointer::shared().setNeedsTracking();
}

void PNWindow::setLevel(PNWindowLevel level) {
    _level = level;
    if (_surface && _visible)
        _surface->show();
}

void PNWindow::toggleFullScreen() {
    if (!PNAssertMainThread())
        return;
    const auto self = PNRetain(this);
    // `_fullScreen` is left alone here; it changes in `adoptFullScreen`, once the surface is in
    // the new state.
    surface().setFullScreen(!_fullScreen);
}

void PNWindow::adoptFullScreen(bool fullScreen) {
    assignIfChanged("fullScreen", _fullScreen, fullScreen);
}

QWindow* PNWindow::embeddedQtWindow() {
    if (!PNAssertMainThread())
        return nullptr;
    return surface().embed();
}

// Layout and drawing

void PNWindow::setNeedsUpdate() {
    // Only the first mark wakes the run loop. A hidden window keeps its mark until
    // `adoptVisibility` wakes the loop, and during an update `displayIfNeeded` itself looks at
    // what is left at its end.
    if (!std::exchange(_needsUpdate, true) && _visible && !_isUpdating)
        PNRunLoop::main().wakeUp();
}

void PNWindow::layoutIfNeeded() {
    if (const auto content = _contentView)
        content->layoutSubtreeIfNeeded();
}

void PNWindow::displayIfNeeded() {
    if (!_needsUpdate || _isUpdating)
        return;
    const auto self = PNRetain(this);
    // Layout and drawing can ask for another update; this turns a nested call away and is reset on
    // every way out.
    const PNScopedValue updating(_isUpdating, true);
    _needsUpdate = false;
    // A window that cannot be seen still does its layout and display pass, but paints nothing.
    const bool isSeen = _visible && surface().isExposed();
    _compositor->setVisible(isSeen);
    layoutIfNeeded();
    // The temporary pointer keeps the view alive through the pass, even if drawing replaces the
    // content view.
    if (_contentView)
        std::shared_ptr(_contentView)->runDisplayPass();
    // `_visible` is read again because layout or drawing may have hidden the window.
    if (isSeen && _visible)
        paintFrame();

    // The marks made so far have been served by this very frame, unless they are still there.
    const bool isViewMarked = _contentView && (_contentView->_subtreeNeedsLayout ||
                                               (_contentView->_subtreeNeedsDisplay && !_contentView->_hidden));
    _needsUpdate = false;
    // The timer runs only while a visible window has work left, such as an animation in the
    // compositor. A tick merely sets the mark; the observer then updates before the loop waits
    // again. A hidden content view keeps its display mark, so that one is not counted, or the
    // timer would never stop.
    if (!isSeen || !(isViewMarked || _compositor->needsFrame()))
        _frameTimer.invalidate();
    else if (!_frameTimer.isValid())
        _frameTimer = PNTimer::every(frameInterval, ifAlive([this] { _needsUpdate = true; }), PNRunLoopMode::Common);
}

void PNWindow::paintFrame() {
    if (!_compositor->needsFrame())
        return;
    // Qt clears what it hands out of a translucent window, in whole points. Such windows are small.
    if (!_opaque)
        _compositor->invalidate();
    // Uses `_surface` directly, which relies on `displayIfNeeded` having called `surface()`
    // before.
    const DWPixelRect bounds = _surface->pixelBounds();
    const LMCompositor::Frame frame = _compositor->prepareFrame(bounds.width, bounds.height, _scale);
    if (frame.damage.empty())
        return;
    _surface->present(frame.damage, [this](const DWPixelBuffer& pixels) { _compositor->paint(pixels); });
    // Damage of 100 by 20 and 10 by 10 pixels adds 2100. Both sides are widened before
    // multiplying, so a large product does not overflow an `int`.
    for (const DWPixelRect& rect : frame.damage)
        _paintedPixelCount += static_cast<std::uint64_t>(rect.width) * static_cast<std::uint64_t>(rect.height);
}

std::shared_ptr<DWImage> PNWindow::snapshot() {
    // Forces a pass, so that the frame is up to date. Called from within an update,
    // `displayIfNeeded` returns at once and the last frame has to do.
    _needsUpdate = true;
    displayIfNeeded();
    const auto frame = _visible ? surface().lastFrame() : nullptr;
    // A hidden window, or one without a frame yet, has its layer tree rendered separately.
    return frame ? frame : LMCompositor::snapshot(*_rootLayer, _scale);
}

bool PNWindow::isClearAtPoint(DWPoint point) {
    // An opaque window is never clear, which spares it the snapshot and the update that comes with
    // it.
    const auto image = _opaque ? nullptr : snapshot();
    // Window points count from the bottom, image rows from the top. At height 100 and scale 2, the
    // point (10, 30) is pixel (20, 140).
    const DWPoint pixel{point.x * _scale, (_frame.height() - point.y) * _scale};
    return image && image->colorAt(PNSaturate<int>(pixel.x), PNSaturate<int>(pixel.y)).alpha() == 0;
}
