// An ordinary Qt Widgets application with a player view in its layout. Qt's event loop drives both.

#include "platform/qt_widgets/PNQtWidget.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNURL.h"
#include "platform/toolkit/PNWindow.h"
#include "shared/CommandLine.h"
#include "shared/Keys.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLErrorAdditions.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

CommandLine::Syntax syntax() {
    return {
        .usage = "telbrin-qt-host FILE|URL",
        .help =
            std::string(
                R"(Plays a file or a URL in a player view inside a Qt Widgets window, with a label below it that says
whether it plays. Ends when the window is closed, or with 1 when the file or URL cannot be played.
Qt's own options, such as -platform xcb, may come too.

  --help  prints this

)") + playerViewKeys};
}

/// Qt ends the program when it finds no display, so that is looked for first.
bool mayHaveDisplay(int argumentCount, char** arguments) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    for (int index = 1; index < argumentCount; ++index)
        if (std::string_view(arguments[index]) == "-platform")
            return true;
    return false;
}

} // namespace

int main(int argumentCount, char** arguments) {
    // Qt takes its own options out of the arguments, and needs a display for that. The help, and the usage line when
    // there are no arguments, need none.
    if (argumentCount == 1 || (argumentCount == 2 && std::string_view(arguments[1]) == "--help"))
        static_cast<void>(CommandLine(argumentCount, arguments, syntax()));
    if (!mayHaveDisplay(argumentCount, arguments)) {
        std::fputs("telbrin-qt-host: there is no display to show the window on\n", stderr);
        return 1;
    }
    const QApplication application(argumentCount, arguments);
    // The desktop shows the player under these names.
    QApplication::setApplicationDisplayName("Telbrin Qt Host");
    QApplication::setDesktopFileName("org.telbrin.QtHost");
    const CommandLine commandLine(argumentCount, arguments, syntax());

    const PNURL url = PNURL::fromUserInput(commandLine.operand());
    const auto view = PNMake<TLPlayerView>();
    view->setPlayer(PNMake<TLPlayer>(url));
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
    // The view marks what it cannot play, but does not say why.
    const auto reportingFailure = view->observe("playerController.error", PNObserve::Initial, [&] {
        if (const auto error = view->playerController()->error()) {
            std::fprintf(stderr, "%s: %s\n", url.lastPathComponent().c_str(), TLLocalizedSummary(*error).c_str());
            // Once the loop runs, even when this comes before it.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    });

    window.resize(680, 420);
    window.show();
    player->setFocus();
    return QApplication::exec();
}
