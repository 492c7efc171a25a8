#include "platform/runtime/private/QtApplication.h"

#include "platform/runtime/PNException.h"

#include <QGuiApplication>

#include <cerrno>

void ensureQtApplication() {
    if (QCoreApplication::instance() || !PNAssertMainThread())
        return;

    // Qt keeps the arguments, and the application lasts as long as the process.
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* arguments[] = {program_invocation_name, platformOption, offscreen, nullptr};
    const bool hasNoScreen = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                             qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    static int argumentCount = hasNoScreen ? 3 : 1;
    new QGuiApplication(argumentCount, arguments);
    QGuiApplication::setQuitOnLastWindowClosed(false);
}
