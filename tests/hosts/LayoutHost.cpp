// A Qt Widgets host as the hosts guide writes one: the player's widget alone in the layout of a plain widget, which is
// shown at whatever size its layout asks for. It shows the film's first picture, paused.
//
// usage: telbrin-layout-host [--borderless] FILM
//
// With --borderless the player's window has no title bar of its own to ask for.

#include "platform/qt_widgets/PNQtWidget.h"
#include "platform/runtime/PNURL.h"
#include "platform/toolkit/PNWindow.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

QWidget* embed(const std::shared_ptr<PNWindow>& window, const std::shared_ptr<TLPlayerView>& view) {
    window->setTitle("Player"); // what a screen reader calls the view
    window->setContentView(view);
    window->makeFirstResponder(view.get());
    QWidget* widget = PNQtWidgetForWindow(window);
    widget->setFocus();
    return widget;
}

} // namespace

int main(int argumentCount, char** arguments) {
    const QApplication application(argumentCount, arguments);
    const bool borderless = argumentCount == 3 && std::strcmp(arguments[1], "--borderless") == 0;
    if (argumentCount != 2 && !borderless) {
        std::fprintf(stderr, "usage: %s [--borderless] FILM\n", arguments[0]);
        return 2;
    }
    const auto view = PNMake<TLPlayerView>();
    view->setPlayer(PNMake<TLPlayer>(PNURL::fileURL(arguments[argumentCount - 1])));
    const auto playerWindow =
        PNMake<PNWindow>(DWRect(0, 0, 640, 360), borderless ? PNWindowStyleMask::Borderless : PNWindowStyleStandard);

    QWidget window;
    window.setWindowTitle("Layout host");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(embed(playerWindow, view));
    window.show();
    return QApplication::exec();
}
