#include "platform/qt_widgets/PNQtWidget.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/private/QtWidgetSurface.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

/// The window's size, in points, as the size that a widget showing it asks for.
QSize sizeOf(const std::weak_ptr<PNWindow>& window, const QWidget& widget) {
    const auto alive = window.lock();
    return alive ? QSize(int(alive->frame().width()), int(alive->frame().height())) : widget.QWidget::sizeHint();
}

/// Holds the window's own Qt window, and asks a layout for the window's size: Qt's container of a window asks for
/// none, so a layout that is left to size its top-level would give it next to nothing.
class WindowContainer final : public QWidget {
public:
    WindowContainer(const std::shared_ptr<PNWindow>& window, QWidget* parent)
        : QWidget(parent), _window(window), _embedded(window->embeddedQtWindow()) {
        QWidget* container = QWidget::createWindowContainer(_embedded, this);
        container->setFocusPolicy(Qt::StrongFocus);
        setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(container);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(container);
    }

    QSize sizeHint() const override { return sizeOf(_window, *this); }
    QSize minimumSizeHint() const override { return _embedded ? _embedded->minimumSize() : QSize(0, 0); }

private:
    std::weak_ptr<PNWindow> _window;
    QPointer<QWindow> _embedded;
};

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

    QSize sizeHint() const override { return sizeOf(_window, *this); }
    /// A window inside a widget has no least size of its own: the host sizes it.
    QSize minimumSizeHint() const override { return {0, 0}; }

    QWindow* topLevelWindow() const override { return window()->windowHandle(); }
    QRect globalGeometry() const override { return {mapToGlobal(QPoint()), size()}; }
    double pixelRatio() const override { return devicePixelRatioF(); }
    bool isShown() const override { return isVisible(); }
    bool hasKeyboardFocus() const override { return hasFocus(); }
    void takeKeyboardFocus() override { setFocus(Qt::OtherFocusReason); }
    void needsPaint(const QRegion& region) override { update(region); }
    void setCursorHidden(bool hidden) override { hidden ? setCursor(Qt::BlankCursor) : unsetCursor(); }
    QAccessibleInterface* accessibleInterface() const override {
        return QAccessible::queryAccessibleInterface(const_cast<WindowWidget*>(this));
    }
    QAccessibleInterface* accessibleRoot() const {
        const PNQtWidgetSurface* hosted = surface();
        return hosted ? hosted->accessibleRoot() : nullptr;
    }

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

/// The widget to a screen reader: a plain piece of the host, which holds the window's elements.
class WindowWidgetElement final : public QAccessibleWidget {
public:
    explicit WindowWidgetElement(WindowWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    int childCount() const override { return root() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? root() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child && child == root() ? 0 : -1; }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* inside = root();
        return inside && inside->rect().contains(x, y) ? inside : nullptr;
    }

private:
    QAccessibleInterface* root() const { return static_cast<const WindowWidget*>(widget())->accessibleRoot(); }
};

QAccessibleInterface* makeElement(const QString&, QObject* object) {
    auto* widget = dynamic_cast<WindowWidget*>(object);
    return widget ? new WindowWidgetElement(widget) : nullptr;
}

} // namespace

QWidget* PNQtWidgetForWindow(const std::shared_ptr<PNWindow>& window, QWidget* parent) {
    if (!PNParameterAssert(window != nullptr, "window != nullptr"))
        return nullptr;
    // A window inside a window is the cheapest, where it is certain to show.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return new WindowContainer(window, parent);
    [[maybe_unused]] static const bool hasFactory = (QAccessible::installFactory(&makeElement), true);
    return new WindowWidget(window, parent);
}
