// An ordinary Qt Widgets application with a player view in its layout. Qt's event loop drives both.

#include "platform/qt_widgets/PNQtWidget.h"
#include "platform/runtime/PNURL.h"
#include "platform/toolkit/PNWindow.h"
#include "shared/Keys.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* usage = "usage: telbrin-qt-host FILE|URL\n";

constexpr const char* help = R"(
Plays a file or a URL in a player view inside a Qt Widgets window, with a label below it that says
whether it plays. Qt's own options, such as -platform xcb, may come too.

  --help  prints this

)";

} // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount == 2 && std::string_view(arguments[1]) == "--help") {
        std::printf("%s%s%s", usage, help, playerViewKeys);
        return 0;
    }
    const QApplication application(argumentCount, arguments);
    // The desktop shows the player under these names.
    QApplication::setApplicationDisplayName("Telbrin Qt Host");
    QApplication::setDesktopFileName("org.telbrin.QtHost");
    if (argumentCount != 2) {
        std::fputs(usage, stderr);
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
