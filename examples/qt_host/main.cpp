// An ordinary Qt Widgets application with a player view in its layout. Qt's event loop drives both.

#include "platform/qt_widgets/PNQtWidget.h"
#include "platform/runtime/PNURL.h"
#include "platform/toolkit/PNWindow.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

int main(int argumentCount, char** arguments) {
    const QApplication application(argumentCount, arguments);
    if (argumentCount != 2) {
        std::fputs("usage: telbrin-qt-host FILE|URL\n", stderr);
        return 2;
    }

    const auto view = PNMake<TLPlayerView>();
    view->setPlayer(PNMake<TLPlayer>(PNURL::fromUserInput(arguments[1])));
    const auto playerWindow = PNMake<PNWindow>(DWRect(0, 0, 640, 360), PNWindowStyleMask::Borderless);
    playerWindow->setContentView(view);
    playerWindow->makeFirstResponder(view.get());

    QWidget window;
    QWidget* player = PNQtWidgetForWindow(playerWindow);
    auto* status = new QLabel;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(player, 1);
    layout->addWidget(status);

    const auto followingPlayback = view->observe("playerController.playing", PNObserve::Initial, [&] {
        const QString state = view->playerController()->isPlaying() ? "Playing" : "Paused";
        status->setText(state);
        window.setWindowTitle("Qt host: " + state);
    });

    window.resize(680, 420);
    window.show();
    player->setFocus();
    return QApplication::exec();
}
