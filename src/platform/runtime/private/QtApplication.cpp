#include "platform/runtime/private/QtApplication.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNLog.h"
#include "platform/runtime/private/DisplayProbe.h"

#include <QGuiApplication>

#include <cerrno>

void ensureQtApplication() {
    if (QCoreApplication::instance() || !PNAssertMainThread())
        return;

    // Qt ends the process when the display it was sent to does not answer, so a display that does not is left out as
    // one that is not there.
    const bool hasNoScreen = namesNoDisplay();
    const std::vector<std::string>& unreachable = unreachableDisplays();
    for (const std::string& display : unreachable)
        PNLog::standard().write(PNLogType::Error,
                                "The display %{public}@ could not be reached; windows stay off screen", display);

    // Qt keeps the arguments, and the application lasts as long as the process.
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* arguments[] = {program_invocation_name, platformOption, offscreen, nullptr};
    static int argumentCount = hasNoScreen || !unreachable.empty() ? 3 : 1;
    new QGuiApplication(argumentCount, arguments);
    QGuiApplication::setQuitOnLastWindowClosed(false);
}
