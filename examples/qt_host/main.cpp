// An ordinary Qt Widgets application with a player view in its layout. Qt's event loop drives both.

#include "platform/qt_widgets/PNQtWidget.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNURL.h"
#include "platform/toolkit/PNWindow.h"
#include "shared/CommandLine.h"
#include "shared/ExampleWindow.h"
#include "shared/Keys.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLErrorAdditions.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <QApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

CommandLine::Syntax syntax() {
    return {
        .usage = "telbrin-qt-host FILE|URL",
        .help =
            std::string(
                R"(Plays a file or a URL in a player view inside a Qt Widgets window, with a label below it that says
whether it plays. Ends when the window is closed, or with 1 when the file or URL cannot be played.
Qt's own options, such as -platform xcb, may come too.

)") + commonOptionsHelp +
            R"(
After --, an argument is taken for the FILE even when it begins with -.

)" + playerViewKeys};
}

/// The arguments without Qt's options that choose the platform and the X display: those go into the environment,
/// where Qt finds them too, so that the display is looked for as when the environment alone names it.
std::vector<char*> takeQtDisplayOptions(int argumentCount, char** arguments) {
    std::vector<char*> rest{arguments[0]};
    for (int index = 1; index < argumentCount; ++index) {
        std::string_view option = arguments[index];
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (option != "-platform" && option != "-display") {
            rest.push_back(arguments[index]);
            continue;
        }
        if (index + 1 == argumentCount || !*arguments[index + 1]) {
            CommandLine::complain(std::string(option) + " needs a value");
            std::exit(2);
        }
        setenv(option == "-platform" ? "QT_QPA_PLATFORM" : "DISPLAY", arguments[++index], 1);
    }
    return rest;
}

/// Why the window cannot be shown, when it cannot. Qt ends the program when it finds no display, so the library looks
/// first.
std::optional<std::string> missingDisplay() {
    if (auto fault = unreachableDisplayFault())
        return fault;
    const std::vector<std::string> platforms = namedPlatforms();
    const bool triesX11Alone = !platforms.empty() && std::all_of(platforms.begin(), platforms.end(),
                                                                 [](const std::string& name) { return name == "xcb"; });
    if (qEnvironmentVariableIsEmpty("DISPLAY") &&
        (triesX11Alone || (platforms.empty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))))
        return "there is no display to show the window on";
    return std::nullopt;
}

} // namespace

int main(int argumentCount, char** arguments) {
    // These need no Qt.
    CommandLine::answerHelpOrVersion(argumentCount, arguments, syntax());
    // Qt takes its own options out of the arguments. Without a display it does so off screen, so that a bad argument
    // is still named first.
    // Qt's options end at "--", and Qt would take one of them among what follows.
    char** const endOfQtOptions = std::find_if(arguments + 1, arguments + argumentCount,
                                               [](const char* argument) { return std::string_view(argument) == "--"; });
    std::vector<char*> qtArguments = takeQtDisplayOptions(static_cast<int>(endOfQtOptions - arguments), arguments);
    const auto missing = missingDisplay();
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    if (missing)
        qtArguments.insert(qtArguments.end(), {platformOption, offscreen});
    qtArguments.push_back(nullptr);
    int qtArgumentCount = static_cast<int>(qtArguments.size()) - 1;
    // Then the program ends as soon as it has read its arguments, and what Qt says of its start off screen would only
    // come between the user and the one line that matters.
    if (missing)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QApplication application(qtArgumentCount, qtArguments.data());
    // The desktop shows the player under these names.
    QApplication::setApplicationDisplayName("Telbrin Qt Host");
    QApplication::setDesktopFileName("org.telbrin.QtHost");
    std::vector<char*> ownArguments(qtArguments.begin(), qtArguments.begin() + qtArgumentCount);
    ownArguments.insert(ownArguments.end(), endOfQtOptions, arguments + argumentCount);
    const CommandLine commandLine(static_cast<int>(ownArguments.size()), ownArguments.data(), syntax());
    if (missing)
        commandLine.fail(*missing);

    const PNURL url = PNURL::fromUserInput(commandLine.operand());
    const auto view = PNMake<TLPlayerView>();
    view->setPlayer(PNMake<TLPlayer>(url));
    const auto playerWindow = PNMake<PNWindow>(DWRect(0, 0, 640, 360), PNWindowStyleMask::Borderless);
    // What a screen reader calls the view.
    playerWindow->setTitle("Player");
    playerWindow->setContentView(view);
    playerWindow->makeFirstResponder(view.get());

    QWidget window;
    // The title tells whether it plays; a screen reader names the window by the film, or by where it comes from when
    // its address has no file name.
    QString name = QString::fromStdString(url.lastPathComponent());
    if (name.isEmpty())
        name = QUrl(QString::fromStdString(url.description())).host();
    if (name.isEmpty())
        name = QString::fromStdString(url.description());
    window.setAccessibleName(name);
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
            std::fprintf(stderr, "%s: %s\n", commandLine.operand().c_str(), TLLocalizedSummary(*error).c_str());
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
