/*
 * Puts a PNWindow on the desktop through a QWindow and paints into its backing store. Requests
 * such as show, updateFrame and present go down to Qt, while Qt's events come back through
 * NativeWindow::event to handle, which reports them to the window and then passes nearly all of
 * them on to QtInput. A host may delete the native window first, so _native is a QPointer that is
 * tested before use. Flags carry state between the two directions: _isPlacing marks geometry that
 * we set ourselves, and _wantsKeyboard holds a request for the keyboard until the window is
 * exposed.
 */
#include "platform/toolkit/private/QtWindowSurface.h"

#include "platform/graphics/DWBitmap.h"
#include "platform/layers/LMCompositor.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNCursor.h"
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"
#include "platform/toolkit/private/QtInput.h"
#include "platform/toolkit/private/QtScreen.h"
#include "platform/toolkit/private/QtWidgetSurface.h"

#include <QAccessible>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPointerEvent>
#include <QWindow>

namespace {

bool isWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

/// Qt's side of the surface. A host that embeds it also deletes it, so each of the two may outlive the other.
class NativeWindow final : public QWindow {
public:
    explicit NativeWindow(QScreen* screen) : QWindow(screen) {}
    /// While `event` is still ours, so that the owner hears of it.
    ~NativeWindow() override { hide(); }

    // The owner is tested first because the handler captures the surface, which nulls the owner
    // when it goes. A true answer from the handler keeps the event from QWindow.
    bool event(QEvent* event) override { return (owner && handler(*event)) || QWindow::event(event); }
    QAccessibleInterface* accessibleRoot() const override {
        return QAccessible::queryAccessibleInterface(const_cast<NativeWindow*>(this));
    }

    /// Null once the surface has gone.
    PNWindow* owner = nullptr;
    std::function<bool(QEvent&)> handler;
    // As a member, it is destroyed before the QWindow base that it paints for.
    QBackingStore backingStore{this};
};

Qt::WindowFlags flagsFor(const PNWindow& window) {
    using enum PNWindowStyleMask;
    const auto has = [&](PNWindowStyleMask part) { return PNHasAny(window.styleMask(), part); };
    Qt::WindowFlags flags = window.parentWindow() || window.isModalPanel() ? Qt::Dialog : Qt::Window;
    // Replaces the type chosen above: a window that cannot become key must not take the focus, so
    // it is a popup at menu level and otherwise a tool tip.
    if (!window.canBecomeKeyWindow())
        flags = window.level() == PNWindowLevel::PopUpMenu ? Qt::Popup : Qt::ToolTip | Qt::WindowDoesNotAcceptFocus;

    // CustomizeWindowHint turns off Qt's default decorations, so that a titled window gets just
    // the buttons set below.
    if (!has(Titled))
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowCloseButtonHint, has(Closable));
    flags.setFlag(Qt::WindowMinimizeButtonHint, has(Miniaturizable));
    flags.setFlag(Qt::WindowMaximizeButtonHint, has(Resizable));
    // A shielding window stays on top only while the application hides the desktop's panels.
    flags.setFlag(Qt::WindowStaysOnTopHint,
                  window.level() == PNWindowLevel::Floating ||
                      (window.level() == PNWindowLevel::Shielding && PNApplication::shared().hidesDesktopPanels()));
    flags.setFlag(Qt::WindowTransparentForInput, window.ignoresMouseEvents());
    return flags;
}

/// Pixels as whole points: all that they touch, or only those that they fill.
QRegion regionInPoints(const std::vector<DWPixelRect>& rects, double scale, bool onlyFilled) {
    // Rounding outwards later gives back up to this much on each side, so cutting it off first
    // leaves only filled points. It is 0 at scale 1 and 0.5 at scale 2.
    const double inset = onlyFilled ? 1 - 1 / scale : 0;
    QRegion region;
    for (const DWPixelRect& rect : rects) {
        const QRectF points(rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale);
        // A rectangle too thin to fill a point ends up with no width or height here and is
        // dropped: one pixel at scale 2 is 0.5 wide, less 0.5 on each side.
        if (const QRectF part = points.adjusted(inset, inset, -inset, -inset); part.isValid())
            region += part.toAlignedRect();
    }
    return region;
}

/// The points of a translucent window that are worth showing where nothing is there to blend it.
QRegion solidRegion(const DWPixelBuffer& pixels, QSize size, double scale) {
    constexpr std::uint32_t leastAlpha = 96;
    // Samples the pixel at the middle of a point, so point 3 at scale 2 reads pixel 7. The limit
    // keeps a rounded size from reading past the edge.
    const auto pixelAt = [scale](int point, int limit) { return std::min(int((point + 0.5) * scale), limit - 1); };
    QRegion region;
    for (int y = 0; y < size.height(); ++y) {
        const std::uint32_t* row = pixels.row(pixelAt(y, pixels.height));
        for (int x = 0; x < size.width(); ++x) {
            const int start = x;
            // Alpha is the top byte of a pixel. The point that ends a run is already known to be
            // too faint, so the outer loop may step over it.
            while (x < size.width() && row[pixelAt(x, pixels.width)] >> 24 >= leastAlpha)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    // To Qt, an empty mask is no mask.
    return region.isEmpty() ? QRegion(-1, -1, 1, 1) : region;
}

} // namespace

class QtWindowSurface final : public WindowSurface {
public:
    QtWindowSurface(PNWindow& window, QScreen* screen);
    ~QtWindowSurface() override;

    void show() override;
    void hide() override;
    void activate() override;
    void setFullScreen(bool fullScreen) override;
    void updateFrame() override;
    void updateProperties() override;
    void beginUserMove() override;
    QWindow* embed() override;
    bool isEmbedded() const override { return _isEmbedded; }

    std::shared_ptr<PNScreen> screen() const override;
    double scale() const override { return _native ? _native->devicePixelRatio() : 1; }
    DWPixelRect pixelBounds() const override;
    bool isExposed() const override { return _native && _native->isExposed(); }
    void present(const std::vector<DWPixelRect>& damage, const Painter& paint) override;

    static QWindow* nativeWindow(const PNWindow& window);
    static void followKeyboard();

private:
    bool handle(QEvent& event);
    void didExpose();
    void didChangeGeometry();
    void didRequestClose();
    void updateSizeLimits();
    void grabPointerIfMenu();

    PNWindow& _window;
    // Null once the host has deleted the window.
    QPointer<NativeWindow> _native;
    QtInput _input;
    // Set by embed and never cleared. From then on the host places the window, and requests for a
    // frame, full screen or a move do nothing.
    bool _isEmbedded = false;
    // True while updateFrame runs, so that the events it causes are not taken for the user's
    // doing.
    bool _isPlacing = false;
    // Set when activate comes before the window is exposed; didExpose then asks again, and hide
    // drops the request.
    bool _wantsKeyboard = false;
    /// Only for a display whose pixels are not ours, such as one of 16 bits.
    DWBitmap _stagingBitmap;
};

QtWindowSurface::QtWindowSurface(PNWindow& window, QScreen* screen)
    : _window(window), _native(new NativeWindow(screen)), _input(window) {
    AccessibilityBridge::install();
    _native->owner = &window;
    _native->handler = [this](QEvent& event) { return handle(event); };
    // The format must be set before Qt creates the platform window, since later changes have no
    // effect on it.
    if (!window.isOpaque()) {
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        _native->setFormat(format);
    }
    // A new screen may have another pixel ratio. The lambda captures the native window and not the
    // surface, because the connection lasts as long as the former and may outlive the latter.
    QObject::connect(_native, &QWindow::screenChanged, _native, [native = _native.data()] {
        if (const auto owner = PNRetain(native->owner))
            owner->adoptScale();
    });
}

// The queued deletion holds a QPointer, so if the host deletes the window in the meantime, it
// deletes null.
QtWindowSurface::~QtWindowSurface() {
    if (!_native)
        return;
    // Cleared before hiding, or the Hide event would reach the handler of a surface that is being
    // destroyed.
    _native->owner = nullptr;
    _native->hide();
    // Later, since this may be happening inside one of its events.
    PNQueue::main().async([native = _native] { delete native.data(); });
}

QWindow* QtWindowSurface::nativeWindow(const PNWindow& window) {
    if (const PNQtWidgetSurface* hosted = PNQtWidgetSurface::of(window))
        return hosted->hostWindow();
    // The cast gives null both for a window that has no surface yet and for one that shows itself
    // on another kind.
    const auto* surface = dynamic_cast<const QtWindowSurface*>(window._surface.get());
    return surface ? surface->_native.data() : nullptr;
}

// Requests

void QtWindowSurface::show() {
    if (!_native)
        return;
    if (!_isEmbedded) {
        QWindow* parent = _window.parentWindow() ? nativeWindow(*_window.parentWindow()) : nullptr;
        // A transient parent has to be a top-level window, so an embedded parent stands for the
        // outermost window around it.
        while (parent && parent->parent())
            parent = parent->parent();
        _native->setTransientParent(parent);
        _native->setFlags(flagsFor(_window));
        updateProperties();
        // Showing a visible window again only raises it, and leaves it where the desktop or the
        // user has put it.
        if (!_native->isVisible())
            updateFrame();
    }
    if (_native->isVisible())
        _native->raise();
    _native->setVisible(true);
}

void QtWindowSurface::hide() {
    if (!_native)
        return;
    _wantsKeyboard = false;
    // Read before hiding, after which the window no longer counts as visible. The grab then goes
    // back to the parent if that is a menu too, so that it keeps hearing of clicks outside it.
    const bool hadPointer = _native->type() == Qt::Popup && _native->isVisible();
    if (hadPointer)
        _native->setMouseGrabEnabled(false);
    _native->hide();
    // A parent inside a widget has no window of its own to grab with.
    if (const PNWindow* parent = _window.parentWindow(); hadPointer && parent)
        if (auto* parentSurface = dynamic_cast<QtWindowSurface*>(parent->_surface.get());
            parentSurface && parentSurface->_native)
            parentSurface->grabPointerIfMenu();
}

void QtWindowSurface::activate() {
    // Only a window that the desktop has put up can be given the keyboard. Wayland decides that by itself.
    _wantsKeyboard = !isExposed();
    if (!_wantsKeyboard && !isWayland())
        _native->requestActivate();
}

void QtWindowSurface::setFullScreen(bool fullScreen) {
    // Changes the one flag and keeps the others, such as maximized.
    if (_native && !_isEmbedded)
        _native->setWindowStates(_native->windowStates().setFlag(Qt::WindowFullScreen, fullScreen));
}

void QtWindowSurface::updateFrame() {
    if (!_native || _isEmbedded)
        return;
    // setGeometry and the state changes may deliver events before they return, so the flag covers
    // the whole method.
    const PNScopedValue placing(_isPlacing, true);
    const DWRect frame = _window.frame();
    const bool shields = _window.level() == PNWindowLevel::Shielding;
    const bool coversScreen = shields && frame == screen()->frame();
    // Full screen ends before the new geometry is set and begins only after it. Only shielding
    // windows are treated so; another window keeps the state it has.
    if (shields && !coversScreen && _native->windowStates() & Qt::WindowFullScreen)
        setFullScreen(false);

    // The limits go first, since those of a fixed window still pin it to its previous size.
    updateSizeLimits();
    // A titled window that was never placed is the desktop's to place.
    if (!_native->handle() && frame.origin == DWPoint() && PNHasAny(_window.styleMask(), PNWindowStyleMask::Titled))
        _native->resize(rectToQt(frame).size());
    else
        _native->setGeometry(rectToQt(frame));
    if (coversScreen)
        setFullScreen(true);
}

void QtWindowSurface::updateSizeLimits() {
    const PNWindowStyleMask style = _window.styleMask();
    // Such a window gets the same least and greatest size. With a frame of 300 by 200 and a layout
    // minimum of 320 by 100, both are 320 by 200. Otherwise the layout's minimum alone counts.
    const bool isFixed = PNHasAny(style, PNWindowStyleMask::Titled) && !PNHasAny(style, PNWindowStyleMask::Resizable);
    const QSize least = rectToQt({{}, isFixed ? _window.frame().size : DWSize{}})
                            .size()
                            .expandedTo(rectToQt({{}, _window._layoutMinSize}).size());
    _native->setMinimumSize(least);
    if (isFixed && !_isEmbedded)
        _native->setMaximumSize(least);
}

void QtWindowSurface::updateProperties() {
    if (!_native)
        return;
    _native->setTitle(QString::fromStdString(_window.title()));
    // Qt's Wayland plugin cannot set a window's opacity.
    if (!isWayland())
        _native->setOpacity(_window.alphaValue());
    updateSizeLimits();
    // Qt keeps a cursor for each window, so the hiding, which holds for the whole application, has
    // to be applied to each.
    if (PNCursor::isHidden())
        _native->setCursor(Qt::BlankCursor);
    else
        _native->unsetCursor();
}

void QtWindowSurface::beginUserMove() {
    if (_native && !_isEmbedded)
        _native->startSystemMove();
}

QWindow* QtWindowSurface::embed() {
    // A compositor may never show a Wayland window inside another: whether it does is a matter of timing there.
    if (!PNAssert(!isWayland(), "embeddedQtWindow cannot be relied on under Wayland; use PNQtWidgetForWindow"))
        return nullptr;
    // Only the first call hands over the size; later ones return the same window as the host has
    // left it.
    if (_native && !std::exchange(_isEmbedded, true))
        _native->resize(rectToQt(_window.frame()).size());
    return _native;
}

void QtWindowSurface::grabPointerIfMenu() {
    // isExposed also rules out a null window. Besides didExpose, the hiding of a submenu calls
    // this on the parent.
    if (isExposed() && _native->type() == Qt::Popup && !isWayland())
        _native->setMouseGrabEnabled(true);
}

// Pixels

std::shared_ptr<PNScreen> QtWindowSurface::screen() const {
    return _native && _native->screen() ? screenFromQt(_native->screen()) : PNScreen::mainScreen();
}

DWPixelRect QtWindowSurface::pixelBounds() const {
    // Qt rounds each side to the nearest pixel: 101 points at scale 1.5 make 152 pixels.
    const QSize size = _native ? _native->size() * scale() : QSize(0, 0);
    return {0, 0, size.width(), size.height()};
}

void QtWindowSurface::present(const std::vector<DWPixelRect>& damage, const Painter& paint) {
    if (!_native)
        return;
    QBackingStore& store = _native->backingStore;
    if (store.size() != _native->size())
        store.resize(_native->size());
    const DWPixelRect bounds = pixelBounds();
    const QRegion region = regionInPoints(damage, scale(), false);

    // On Wayland, Qt clears the region that it is told of, which therefore must not reach beyond what is painted.
    store.beginPaint(isWayland() ? regionInPoints(damage, scale(), true) : region);
    const auto& image = *static_cast<const QImage*>(store.paintDevice());
    // Both formats have 32 bits to a pixel with the colours laid out alike, so the painter can
    // write to either directly.
    const bool isOurFormat =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    // constBits does not detach the image, so the painter writes into the store's own memory and
    // not into a copy.
    DWPixelBuffer pixels{const_cast<uchar*>(image.constBits()), bounds.width, bounds.height, int(image.bytesPerLine())};
    if (isOurFormat && image.width() >= bounds.width && image.height() >= bounds.height) {
        paint(pixels);
    } else {
        // Replaced only when the size changes, because the painter writes just the damage and
        // relies on the rest of the last frame being there.
        if (_stagingBitmap.pixels().bounds() != bounds)
            _stagingBitmap = DWBitmap(bounds.width, bounds.height);
        pixels = _stagingBitmap.pixels();
        paint(pixels);
        // Wraps the staging pixels without copying them, so the bitmap has to stay as it is until
        // the image is drawn.
        QImage staged(pixels.data, pixels.width, pixels.height, pixels.bytesPerRow,
                      QImage::Format_ARGB32_Premultiplied);
        // Without this, the image would be drawn larger by the scale instead of pixel for pixel.
        staged.setDevicePixelRatio(scale());
        QPainter painter(store.paintDevice());
        // Replaces the old pixels, alpha included; the default mode would blend a translucent
        // frame over the one before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, staged);
    }
    // Reads whichever buffer was just painted, and sets the mask only when it differs from the
    // present one.
    if (!_window.isOpaque() && !isWayland())
        if (const QRegion mask = solidRegion(pixels, _native->size(), scale()); mask != _native->mask())
            _native->setMask(mask);
    store.endPaint();
    store.flush(region);
}

// What the desktop reports

bool QtWindowSurface::handle(QEvent& event) {
    // Keeps the window alive to the end of the event, even if something called from here lets go
    // of it.
    const auto window = PNRetain(&_window);
    if (!window)
        return false;

    switch (event.type()) {
    case QEvent::Expose: didExpose(); break;
    case QEvent::Move:
    case QEvent::Resize: didChangeGeometry(); break;
    case QEvent::WindowStateChange: window->adoptFullScreen(_native->windowStates() & Qt::WindowFullScreen); break;
    case QEvent::FocusIn:
    // followKeyboard is static, so the queued call does not depend on this surface still being
    // there.
    case QEvent::FocusOut: PNQueue::main().async(&followKeyboard); break;
    case QEvent::Close:
        // Ignoring the event while answering true keeps Qt from closing the window, which is left
        // to performClose.
        event.ignore();
        didRequestClose();
        return true;
    case QEvent::Show:
    case QEvent::Hide:
        // The host shows and hides an embedded window without asking, so the PNWindow has to be
        // told.
        if (_isEmbedded)
            window->adoptVisibility(event.type() == QEvent::Show);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // A press in an embedded window does not bring it the keyboard by itself when the focus is
        // elsewhere.
        if (_isEmbedded && QGuiApplication::focusWindow() != _native)
            activate();
        [[fallthrough]];
    case QEvent::Enter:
        // An embedded window is not told when its host moves.
        if (_isEmbedded)
            didChangeGeometry();
        break;
    default: break;
    }
    return _input.translate(event);
}

void QtWindowSurface::didExpose() {
    // Expose events also arrive when the window is covered or minimized, and then only the update
    // below is requested.
    if (isExposed()) {
        _window.adoptScale();
        didChangeGeometry();
        grabPointerIfMenu();
        // The window is exposed now, so activate makes the request and clears the flag.
        if (_wantsKeyboard)
            activate();
        _window._compositor->invalidate();
    }
    _window.setNeedsUpdate();
}

// Reports are ignored while updateFrame runs, and before a platform window exists to have a real
// position.
void QtWindowSurface::didChangeGeometry() {
    // While the window glides, the desktop's reports lag behind what has been asked since.
    if (_isPlacing || !_native->handle() || _window.animator().isAnimatingKey("frame"))
        return;
    // An embedded window's position is relative to its host, hence the mapping to the screen.
    const DWRect frame =
        rectFromQt({_isEmbedded ? _native->mapToGlobal(QPoint()) : _native->position(), _native->size()});
    // Both comparisons need the old frame, so they come before adoptFrame. A change of size before
    // the window is exposed is not put down to the user.
    if (frame.size != _window.frame().size && isExposed())
        _window.userDidResize();
    if (frame.size != _window.frame().size)
        _window._isSizeImposed = frame.size == _window._overruledSize;
    _window.adoptFrame(frame);
}

/// This is also how a Wayland desktop reports a click outside a menu.
void QtWindowSurface::didRequestClose() {
    // The window may be gone when its turn comes, so the queue holds it weakly.
    PNQueue::main().async([weakWindow = PNWeak(&_window)] {
        if (const auto window = weakWindow.lock())
            window->performClose();
    });
}

/// Runs after the fact, so that the keyboard's going from one window to another does not look like its leaving.
void QtWindowSurface::followKeyboard() {
    PNWindow* window = windowFromQt(QGuiApplication::focusWindow());
    if (!window)
        window = PNQtWidgetSurface::windowWithKeyboardFocus();
    // A menu or a tool tip passes the keyboard up to its nearest ancestor that can be key. If
    // there is none, no window is key.
    while (window && !window->canBecomeKeyWindow())
        window = window->parentWindow();
    PNApplication::shared().setKeyWindow(window);
    if (window)
        AccessibilityBridge::checkForScreenReader();
}

std::unique_ptr<WindowSurface> makeQtWindowSurface(PNWindow& window, const PNScreen& screen) {
    return std::make_unique<QtWindowSurface>(window, screenToQt(screen));
}

PNWindow* windowFromQt(const QObject* object) {
    // The cast gives null for a null or foreign object, and the owner is null once its surface has
    // gone, so callers must test the answer.
    const auto* native = dynamic_cast<const NativeWindow*>(object);
    return native ? native->owner : nullptr;
}

QWindow* windowToQt(const PNWindow& window) {
    return QtWindowSurface::nativeWindow(window);
}

void followKeyboardInQt() {
    QtWindowSurface::followKeyboard();
}
