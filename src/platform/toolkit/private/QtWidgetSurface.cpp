/*
 * Shows a PNWindow inside a Qt widget that is reached only through PNQtWidgetHost. The widget
 * passes its events to handle(), which updates the window's visibility and geometry before QtInput
 * translates any input. Drawing runs the other way: present() fills _frame and asks the host for a
 * paint, and paint() later copies _frame to the widget. Once hostWillEnd() has cleared _host, the
 * methods fall back to an empty, unexposed surface.
 */
#include "platform/toolkit/private/QtWidgetSurface.h"

#include "platform/graphics/DWImage.h"
#include "platform/layers/LMCompositor.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNCursor.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"
#include "platform/toolkit/private/QtScreen.h"
#include "platform/toolkit/private/QtWindowSurface.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <algorithm>

namespace {

/// Those alive, for the one that has the keyboard.
std::vector<PNQtWidgetSurface*>& surfaces() {
    // Holds plain pointers; the constructor adds each surface and the destructor must take it out
    // again.
    static std::vector<PNQtWidgetSurface*> all;
    return all;
}

} // namespace

PNQtWidgetSurface::PNQtWidgetSurface(PNWindow& window, PNQtWidgetHost& host)
    : _window(window), _host(&host), _input(window) {
    AccessibilityBridge::install();
    surfaces().push_back(this);
}

PNQtWidgetSurface::~PNQtWidgetSurface() {
    std::erase(surfaces(), this);
}

void PNQtWidgetSurface::install(PNWindow& window, PNQtWidgetHost& host) {
    if (!PNAssert(!window.isVisible(), "A window goes into a widget before it is first shown"))
        return;
    // This replaces the surface the window had, so the scale has to be taken again from the
    // widget.
    window._surface = std::make_unique<PNQtWidgetSurface>(window, host);
    window.adoptScale();
}

PNQtWidgetSurface* PNQtWidgetSurface::of(const PNWindow& window) {
    return dynamic_cast<PNQtWidgetSurface*>(window._surface.get());
}

PNWindow* PNQtWidgetSurface::windowWithKeyboardFocus() {
    const auto& all = surfaces();
    // Surfaces that have lost their widget are passed over.
    const auto focused =
        std::ranges::find_if(all, [](auto* surface) { return surface->_host && surface->_host->hasKeyboardFocus(); });
    return focused == all.end() ? nullptr : &(*focused)->_window;
}

QWindow* PNQtWidgetSurface::hostWindow() const {
    return _host ? _host->topLevelWindow() : nullptr;
}

QAccessibleInterface* PNQtWidgetSurface::accessibleRoot() const {
    return _host ? AccessibilityBridge::counterpart(PNRetain(&_window)) : nullptr;
}

QAccessibleInterface* PNQtWidgetSurface::hostAccessible() const {
    return _host ? _host->accessibleInterface() : nullptr;
}

void PNQtWidgetSurface::hostWillEnd() {
    // Cleared first, so that whatever the change of visibility sets off already finds no widget.
    _host = nullptr;
    _window.adoptVisibility(false);
}

// What the widget reports

bool PNQtWidgetSurface::handle(QEvent& event) {
    // Holds on to the window while its event is handled. The window owns this surface, so that
    // keeps the surface alive as well.
    const auto window = PNRetain(&_window);
    if (!window || !_host)
        return false;
    switch (event.type()) {
    case QEvent::Show:
    case QEvent::Hide:
        window->adoptVisibility(event.type() == QEvent::Show);
        if (event.type() == QEvent::Show)
            didChangeGeometry();
        break;
    case QEvent::Move:
    case QEvent::Resize: didChangeGeometry(); break;
    case QEvent::FocusIn:
    // Put off until Qt has finished moving the focus: between the FocusOut of one widget and the
    // FocusIn of the next, neither has it.
    case QEvent::FocusOut: PNQueue::main().async(&followKeyboardInQt); break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::Enter:
        // The widget is not told when its top-level window moves.
        didChangeGeometry();
        break;
    default: break;
    }
    return _input.translate(event);
}

void PNQtWidgetSurface::didChangeGeometry() {
    // While the window animates its own frame, the widget's geometry must not overwrite it.
    if (!_host || _window.animator().isAnimatingKey("frame"))
        return;
    const DWRect frame = rectFromQt(_host->globalGeometry());
    // Compared before adoptFrame(), which would make the sizes equal. A plain move, or a resize
    // while not exposed, does not count as the user resizing.
    if (frame.size != _window.frame().size && isExposed())
        _window.userDidResize();
    _window.adoptFrame(frame);
    _window.adoptScale();
    _window.setNeedsUpdate();
}

// Requests

void PNQtWidgetSurface::show() {
    _window.setNeedsUpdate();
}

// Visibility follows the widget's own Show and Hide events, so there is nothing to do here.
void PNQtWidgetSurface::hide() {}

void PNQtWidgetSurface::activate() {
    if (_host)
        _host->takeKeyboardFocus();
}

void PNQtWidgetSurface::updateProperties() {
    if (_host)
        _host->setCursorHidden(PNCursor::isHidden());
}

// Pixels

std::shared_ptr<PNScreen> PNQtWidgetSurface::screen() const {
    const QWindow* top = hostWindow();
    // The main screen stands in until the widget has a top-level window with a screen.
    return top && top->screen() ? screenFromQt(top->screen()) : PNScreen::mainScreen();
}

double PNQtWidgetSurface::scale() const {
    return _host ? _host->pixelRatio() : 1;
}

DWPixelRect PNQtWidgetSurface::pixelBounds() const {
    const QSize size = _host ? _host->globalGeometry().size() : QSize();
    // A widget of 200 by 100 points at a ratio of 1.5 gives 300 by 150 pixels; without a widget
    // the bounds are empty.
    return DWPixelRect::nearest({0, 0, size.width() * scale(), size.height() * scale()});
}

bool PNQtWidgetSurface::isExposed() const {
    const QWindow* top = hostWindow();
    return _host && _host->isShown() && top && top->isExposed();
}

void PNQtWidgetSurface::present(const std::vector<DWPixelRect>& damage, const Painter& paint) {
    if (const DWPixelRect bounds = pixelBounds(); _frame.pixels().bounds() != bounds)
        _frame = DWBitmap(bounds.width, bounds.height);
    if (_frame.isEmpty())
        return;
    paint(_frame.pixels());
    // When paint() itself caused this frame, it copies the pixels right afterwards, and asking
    // again would only bring another paint event.
    if (_host && !_isPainting) {
        QRegion region;
        // Damage is in pixels and Qt wants whole points, so it is rounded outwards. At scale 1.5,
        // pixels 1 to 4 cover points 0.67 to 2.67 and become 0 to 3.
        for (const DWPixelRect& rect : damage)
            region +=
                QRectF(rect.x / scale(), rect.y / scale(), rect.width / scale(), rect.height / scale()).toAlignedRect();
        _host->needsPaint(region);
    }
}

void PNQtWidgetSurface::paint(QPaintDevice& device, const QRegion& region) {
    const auto window = PNRetain(&_window);
    // Qt may paint before the window has caught up with a new size or scale, or ever shown a frame.
    if (_frame.pixels().bounds() != pixelBounds()) {
        // Draws the missing frame at once, within Qt's paint event. The compositor is invalidated
        // first because the old contents do not fit the new size.
        const PNScopedValue painting(_isPainting, true);
        _window.adoptScale();
        _window._compositor->invalidate();
        _window.setNeedsUpdate();
        _window.displayIfNeeded();
    }
    QPainter painter(&device);
    painter.setClipRegion(region);
    // If there is still no frame of the right size, black covers what the old one leaves open.
    if (_frame.pixels().bounds() != pixelBounds())
        painter.fillRect(region.boundingRect(), Qt::black);
    if (_frame.isEmpty())
        return;
    const DWPixelBuffer pixels = _frame.pixels();
    // The image wraps the bitmap's memory without copying, so _frame must not be replaced before
    // it is drawn.
    QImage image(pixels.data, pixels.width, pixels.height, pixels.bytesPerRow,
                 _window.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale());
    // Source mode replaces what is there, alpha included, instead of blending a translucent window
    // over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), image);
}

std::shared_ptr<DWImage> PNQtWidgetSurface::lastFrame() const {
    // Null until something has been presented; after that a copy, which later frames leave alone.
    return _frame.isEmpty() ? nullptr : DWImage::imageWithBitmap(DWBitmap::copyOf(_frame.pixels()));
}
