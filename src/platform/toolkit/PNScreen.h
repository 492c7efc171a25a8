#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNObject.h"

/// A display. *Screen coordinates* are points from the bottom left corner of the main one, with y pointing up.
/// Main thread.
class PNScreen : public PNObject {
    PN_OBJECT(PNScreen, PNObject);

public:
    /// The main screen comes first. Without a display server there is one, and it is off screen.
    static std::vector<std::shared_ptr<PNScreen>> screens();
    static std::shared_ptr<PNScreen> mainScreen() { return screens().front(); }
    /// A screen of 1920 × 1200 points that exists only in memory. Its windows work like any other, unseen.
    static std::shared_ptr<PNScreen> offScreen(double backingScaleFactor = 1);
    /// The displays that the environment names when none of them answers, so that the one screen is off screen: ":1",
    /// "wayland-0". When QT_QPA_PLATFORM names xcb or wayland, or a list of them, those are the displays of the
    /// platforms that it names. It may be asked before there is a Qt application, and makes none.
    static std::vector<std::string> unreachableDisplays();

    virtual DWRect frame() const = 0;
    /// The frame without the desktop's panels.
    virtual DWRect visibleFrame() const = 0;
    virtual double backingScaleFactor() const = 0;
    virtual bool isOffScreen() const = 0;
};
