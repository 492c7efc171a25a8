#pragma once

#include <memory>

class PNWindow;
class QWidget;

/// A widget that shows `window` as a piece of a Qt Widgets host's interface, at the widget's size. Its size hint is the
/// window's size, so a layout that sizes its top-level gives the window that room; its minimum size hint is the least
/// size that the window's own Qt window has, where there is one, and otherwise none. On X11 it holds the window's own
/// Qt window. Elsewhere, as on Wayland, where a compositor need not ever show a Qt window inside another, the widget
/// draws the window into its own pixels and hands it its input.
///
/// Make the `QApplication` first, and the widget before the window is first shown. The widget takes the keyboard
/// focus on a click, and then gives keys to the window's first responder. `parent` owns the widget as usual; the
/// window may end before the widget or after it. The library is telbrin-qt-widgets, which links Qt Widgets.
QWidget* PNQtWidgetForWindow(const std::shared_ptr<PNWindow>& window, QWidget* parent = nullptr);
