#include "platform/qt_widgets/PNQtWidget.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/private/QtWidgetSurface.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

namespace {

/// Paints the window from its last frame, and hands it the input that reaches the widget.
class WindowWidget final : public QWidget, public PNQtWidgetHost {
public:
    WindowWidget(const std::shared_ptr<PNWindow>& window, QWidget* parent) : QWidget(parent), _window(window) {
        // Every pixel comes from the window's frame, so Qt need not clear them first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_AcceptTouchEvents);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        PNQtWidgetSurface::install(*window, *this);
    }

    ~WindowWidget() override {
        if (PNQtWidgetSurface* hosted = surface())
            hosted->hostWillEnd();
    }

    QSize sizeHint() const override {
        const auto window = _window.lock();
        return window ? QSize(int(window->frame().width()), int(window->frame().height())) : QWidget::sizeHint();
    }

    QWindow* topLevelWindow() const override { return window()->windowHandle(); }
    QRect globalGeometry() const override { return {mapToGlobal(QPoint()), size()}; }
    double pixelRatio() const override { return devicePixelRatioF(); }
    bool isShown() const override { return isVisible(); }
    bool hasKeyboardFocus() const override { return hasFocus(); }
    void takeKeyboardFocus() override { setFocus(Qt::OtherFocusReason); }
    void needsPaint(const QRegion& region) override { update(region); }
    void setCursorHidden(bool hidden) override { hidden ? setCursor(Qt::BlankCursor) : unsetCursor(); }

protected:
    bool event(QEvent* event) override {
        PNQtWidgetSurface* hosted = surface();
        if (hosted && event->type() == QEvent::Paint) {
            hosted->paint(*this, static_cast<QPaintEvent*>(event)->region());
            return true;
        }
        return (hosted && hosted->handle(*event)) || QWidget::event(event);
    }

private:
    PNQtWidgetSurface* surface() const {
        const auto window = _window.lock();
        return window ? PNQtWidgetSurface::of(*window) : nullptr;
    }

    std::weak_ptr<PNWindow> _window;
};

} // namespace

QWidget* PNQtWidgetForWindow(const std::shared_ptr<PNWindow>& window, QWidget* parent) {
    if (!PNParameterAssert(window != nullptr, "window != nullptr"))
        return nullptr;
    // A window inside a window is the cheapest, where it is certain to show.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QWidget* container = QWidget::createWindowContainer(window->embeddedQtWindow(), parent);
        container->setFocusPolicy(Qt::StrongFocus);
        return container;
    }
    return new WindowWidget(window, parent);
}
