#pragma once

#include "platform/toolkit/private/WindowSurface.h"

class PNWindow;
class QObject;

/// A window of the desktop, on X11 or Wayland, painted straight into Qt's backing store.
std::unique_ptr<WindowSurface> makeQtWindowSurface(PNWindow& window, const PNScreen& screen);

/// The window that a Qt object shows, or null for any other object.
PNWindow* windowFromQt(const QObject* object);
/// Null off screen, and before the window is first shown. For a window inside a widget, the widget's top-level window.
QWindow* windowToQt(const PNWindow& window);
/// Makes the window whose Qt window or widget has the keyboard the key window.
void followKeyboardInQt();
