#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/toolkit/private/QtInput.h"
#include "platform/toolkit/private/WindowSurface.h"

class QAccessibleInterface;
class QPaintDevice;
class QRect;
class QRegion;

/// The Qt widget that shows a window through its own pixels. platform/qt_widgets makes it: this library does not link
/// Qt Widgets, so it reaches the widget only through this.
class PNQtWidgetHost {
public:
    virtual ~PNQtWidgetHost() = default;

    /// The widget's top-level window. Null until that is first shown.
    virtual QWindow* topLevelWindow() const = 0;
    /// In Qt's global coordinates, in points.
    virtual QRect globalGeometry() const = 0;
    virtual double pixelRatio() const = 0;
    virtual bool isShown() const = 0;
    virtual bool hasKeyboardFocus() const = 0;
    virtual void takeKeyboardFocus() = 0;
    /// Asks for a paint event of the region, in points.
    virtual void needsPaint(const QRegion& region) = 0;
    virtual void setCursorHidden(bool hidden) = 0;
    /// The widget's own element for screen readers, which holds the window's.
    virtual QAccessibleInterface* accessibleInterface() const = 0;
};

/// A window shown inside a `PNQtWidgetHost`, in place of a window of its own. The window owns it, and paints into a
/// bitmap of its size; the widget copies from that when Qt paints it, and hands it its input. Either may end first.
class PNQtWidgetSurface final : public WindowSurface {
public:
    PNQtWidgetSurface(PNWindow& window, PNQtWidgetHost& host);
    ~PNQtWidgetSurface() override;

    /// From now on `window` shows in `host`. Before the window is first shown.
    static void install(PNWindow& window, PNQtWidgetHost& host);
    /// Null unless the window shows in a widget.
    static PNQtWidgetSurface* of(const PNWindow& window);
    /// The window whose widget has the keyboard focus, if any.
    static PNWindow* windowWithKeyboardFocus();

    /// What the widget hears. True for input, which it should then leave alone.
    bool handle(QEvent& event);
    /// Paints the region of the widget, in points, from the last frame.
    void paint(QPaintDevice& device, const QRegion& region);
    /// The widget is going; the window shows nowhere from now on.
    void hostWillEnd();
    QWindow* hostWindow() const;
    /// The window's element for screen readers, and the widget's. Null without a widget.
    QAccessibleInterface* accessibleRoot() const;
    QAccessibleInterface* hostAccessible() const;

    void show() override;
    void hide() override;
    void activate() override;
    void setFullScreen(bool) override {}
    void updateProperties() override;
    bool isEmbedded() const override { return true; }

    std::shared_ptr<PNScreen> screen() const override;
    double scale() const override;
    DWPixelRect pixelBounds() const override;
    bool isExposed() const override;
    void present(const std::vector<DWPixelRect>& damage, const Painter& paint) override;
    std::shared_ptr<DWImage> lastFrame() const override;

private:
    void didChangeGeometry();

    PNWindow& _window;
    PNQtWidgetHost* _host;
    QtInput _input;
    DWBitmap _frame;
    bool _isPainting = false;
};
