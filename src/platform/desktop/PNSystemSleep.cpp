/*
 * Turns logind's signal on the system bus into a notification on the main queue, which is what the
 * handlers observe. The first observation makes the one listener.
 */
#include "platform/desktop/PNSystemSleep.h"

#include "platform/desktop/private/BusQueue.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/private/QtApplication.h"

#include <QDBusConnection>

namespace {

class LogindListener : public QObject {
    Q_OBJECT

public Q_SLOTS:
    /// logind also sends this, with false, on waking.
    void prepareForSleep(bool isAboutToSleep) {
        if (isAboutToSleep)
            PNQueue::main().async(
                [] { PNNotificationCenter::defaultCenter().post(PNWorkspaceWillSleepNotification, nullptr); });
    }
};

void listenToLogind() {
    static LogindListener* listener = nullptr;
    // A second connection would post twice for each sleep. The check has no lock and relies on the
    // main thread.
    if (listener)
        return;
    ensureQtApplication();
    // It is not deleted, so the connection made later on the bus queue still finds it.
    listener = new LogindListener;
    performOnBusQueue([] {
        QDBusConnection::systemBus().connect(logindService, logindPath, logindManager, "PrepareForSleep", listener,
                                             SLOT(prepareForSleep(bool)));
    });
}

} // namespace

PNObservation PNObserveWillSleep(std::function<void()> handler) {
    listenToLogind();
    return PNNotificationCenter::defaultCenter().observeOnMainThread(
        PNWorkspaceWillSleepNotification, nullptr,
        [handler = std::move(handler)](const PNNotification&) { handler(); });
}

#include <PNSystemSleep.moc>
