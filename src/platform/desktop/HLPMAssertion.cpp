/*
 * Takes idle inhibitors over D-Bus when an assertion is made and gives them back when it is
 * destroyed. Both steps are tasks on the bus queue, which share ownership of the Inhibitors, so
 * the blocking calls happen there and the state outlives the assertion for as long as a task needs
 * it.
 */
#include "platform/desktop/HLPMAssertion.h"

#include "platform/desktop/private/BusQueue.h"

#include <QDBusConnection>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <optional>

namespace {

// Holds up the bus queue for at most this long per call; after that the reply is an error and
// counts as invalid.
constexpr int replyTimeoutInMilliseconds = 5000;

QDBusMessage callLogind(const QString& method, const QVariantList& arguments) {
    auto message = QDBusMessage::createMethodCall(logindService, logindPath, logindManager, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message, QDBus::Block, replyTimeoutInMilliseconds);
}

QDBusMessage callScreenSaver(const QString& method, const QVariantList& arguments) {
    auto message = QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                                  "org.freedesktop.ScreenSaver", method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, replyTimeoutInMilliseconds);
}

} // namespace

/// Touched on the bus queue only, where the release always follows the taking.
struct HLPMAssertion::Inhibitors {
    // The two services are asked independently. A refusal by either leaves its member empty, and
    // release then has nothing to give back there.
    void take(Type type, const QString& name, const QString& reason) {
        // A "sleep" inhibitor would also refuse a user who asks for sleep.
        const QDBusReply<QDBusUnixFileDescriptor> file = callLogind("Inhibit", {"idle", name, reason, "block"});
        if (file.isValid())
            logindFile = file.value();

        if (type == Type::PreventUserIdleDisplaySleep) {
            const QDBusReply<uint> cookie = callScreenSaver("Inhibit", {name, reason});
            if (cookie.isValid())
                screenSaverCookie = cookie.value();
        }
    }

    void release() {
        logindFile.reset();
        if (screenSaverCookie)
            callScreenSaver("UnInhibit", {*screenSaverCookie});
    }

    /// logind's inhibitor lasts until this is closed.
    std::optional<QDBusUnixFileDescriptor> logindFile;
    // Empty when the service gave none, and for the system kind, which does not ask for one.
    std::optional<uint> screenSaverCookie;
};

HLPMAssertion::HLPMAssertion(Type type, std::string name, std::string reason)
    : _inhibitors(std::make_shared<Inhibitors>()) {
    // The task owns its strings, as it may run after the constructor's arguments are gone.
    performOnBusQueue([inhibitors = _inhibitors, type, name = std::move(name), reason = std::move(reason)] {
        inhibitors->take(type, QString::fromStdString(name), QString::fromStdString(reason));
    });
}

HLPMAssertion::~HLPMAssertion() {
    // Captures the pointer, not this, since the assertion is gone once the destructor returns.
    performOnBusQueue([inhibitors = _inhibitors] { inhibitors->release(); });
}
