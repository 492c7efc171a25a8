/*
 * Presents Qt's screens, or one in memory when there are none, as screens whose y axis points up.
 * `screens` wraps each Qt screen through `screenFromQt`, which keeps one wrapper per screen, so
 * that pointers to wrappers can be compared. The functions at the end convert points and
 * rectangles between Qt's coordinates and screen coordinates, both measured against the same
 * `origin`.
 */
#include "platform/toolkit/PNScreen.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/private/DisplayProbe.h"
#include "platform/runtime/private/QtApplication.h"
#include "platform/toolkit/private/QtScreen.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

class OffScreen final : public PNScreen {
public:
    explicit OffScreen(double scale) : _scale(scale) {}

    DWRect frame() const override { return {0, 0, 1920, 1200}; }
    DWRect visibleFrame() const override { return frame(); }
    double backingScaleFactor() const override { return _scale; }
    bool isOffScreen() const override { return true; }

private:
    double _scale;
};

class QtScreen final : public PNScreen {
public:
    explicit QtScreen(QScreen* screen) : screen(screen) {}

    // The `QPointer` turns null when Qt deletes the screen. A wrapper that someone still holds
    // then answers with an empty frame and a scale of 1.
    DWRect frame() const override { return screen ? rectFromQt(screen->geometry()) : DWRect(); }
    DWRect visibleFrame() const override { return screen ? rectFromQt(screen->availableGeometry()) : DWRect(); }
    double backingScaleFactor() const override { return screen ? screen->devicePixelRatio() : 1; }
    bool isOffScreen() const override { return false; }

    QPointer<QScreen> screen;
};

/// The bottom left corner of the main screen, in Qt's coordinates.
QPoint origin() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QPoint(screen->geometry().x(), screen->geometry().y() + screen->geometry().height()) : QPoint();
}

} // namespace

std::vector<std::shared_ptr<PNScreen>> PNScreen::screens() {
    ensureQtApplication();
    std::vector<std::shared_ptr<PNScreen>> screens;
    if (qGuiApp && QGuiApplication::platformName() != QLatin1String("offscreen"))
        for (QScreen* screen : QGuiApplication::screens())
            screens.push_back(screenFromQt(screen));
    if (screens.empty()) {
        // Made once and never destroyed, so repeated calls return the same object. The list is
        // thus never empty, which `mainScreen` relies on.
        static const auto& standIn = *new std::shared_ptr(offScreen());
        screens.push_back(standIn);
    }
    return screens;
}

std::shared_ptr<PNScreen> PNScreen::offScreen(double backingScaleFactor) {
    return PNMake<OffScreen>(PNClamp(backingScaleFactor, 0.25, 8));
}

std::vector<std::string> PNScreen::unreachableDisplays() {
    // The leading `::` picks the global function; without it this method would call itself.
    return ::unreachableDisplays();
}

std::shared_ptr<PNScreen> screenFromQt(QScreen* screen) {
    static auto& known = *new std::vector<std::shared_ptr<QtScreen>>;
    std::erase_if(known, [](const auto& candidate) { return !candidate->screen; });
    for (const auto& candidate : known)
        if (candidate->screen == screen)
            return candidate;
    return known.emplace_back(PNMake<QtScreen>(screen));
}

QScreen* screenToQt(const PNScreen& screen) {
    const auto* real = dynamic_cast<const QtScreen*>(&screen);
    return real ? real->screen.data() : nullptr;
}

DWPoint pointFromQt(QPointF point) {
    return {point.x() - origin().x(), origin().y() - point.y()};
}

DWRect rectFromQt(const QRect& rect) {
    // Qt's y is the top edge, so the bottom edge is converted. With a main screen 1080 high at 0,
    // a Qt rectangle at y 780 of height 200 ends at 980 and gets y 100.
    return {pointFromQt(QPoint(rect.x(), rect.y() + rect.height())), {1.0 * rect.width(), 1.0 * rect.height()}};
}

QRect rectToQt(const DWRect& rect) {
    // Clamping comes before the cast, since converting a double that does not fit an int is
    // undefined.
    const auto whole = [](double value) { return static_cast<int>(std::round(PNClamp(value, -32000, 32000))); };
    return {origin().x() + whole(rect.minX()), origin().y() - whole(rect.maxY()), std::max(whole(rect.width()), 1),
            std::max(whole(rect.height()), 1)};
}
