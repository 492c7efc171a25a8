/*
 * Holds off idle sleep and automatic termination for as long as the controller's keys call for it,
 * and sets the rate to 0 when the system is about to sleep. The "should" keys say what is wanted,
 * and startHoldingOffSleep() observes them and passes each change to a hold method. That method
 * makes the system call and records in _holds what is now in force, which the remaining keys
 * report.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/desktop/PNSystemSleep.h"
#include "platform/runtime/PNProcessInfo.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLPowerAssertions.h"

void TLPlayerController::declareSleepKeys(PNKeys<Self>& keys) {
    keys.add("preventsIdleSleep", &Self::preventsIdleSleep);
    // The three "should" keys form a chain, so a change of "playing" reaches the display and
    // termination keys through this one.
    keys.add("shouldPreventIdleSystemSleep", &Self::shouldPreventIdleSystemSleep)
        .dependsOn("preventsIdleSleep", "playing");
    keys.add("shouldPreventIdleDisplaySleep", &Self::shouldPreventIdleDisplaySleep)
        .dependsOn("shouldPreventIdleSystemSleep", "hasEnabledVideo");
    keys.add("shouldDisableAutomaticTermination", &Self::shouldDisableAutomaticTermination)
        .dependsOn("shouldPreventIdleSystemSleep");
    keys.add("preventingIdleSystemSleep", &Self::isPreventingIdleSystemSleep);
    keys.add("preventingIdleDisplaySleep", &Self::isPreventingIdleDisplaySleep);
    keys.add("disablingAutomaticTermination", &Self::isDisablingAutomaticTermination);
}

void TLPlayerController::startHoldingOffSleep() {
    _observations +=
        observe("shouldPreventIdleSystemSleep", [this] { holdSystemSleep(shouldPreventIdleSystemSleep()); });
    _observations +=
        observe("shouldPreventIdleDisplaySleep", [this] { holdDisplaySleep(shouldPreventIdleDisplaySleep()); });
    _observations += observe("shouldDisableAutomaticTermination",
                             [this] { holdAutomaticTermination(shouldDisableAutomaticTermination()); });
    _observations += PNObserveWillSleep(ifAlive([this] { setRate(0); }));
}

// The check makes the disabling and enabling calls take turns. Without it, a notice that brings no
// change would repeat a call and leave the two out of balance.
void TLPlayerController::holdSystemSleep(bool holds) {
    if (holds == _holds.systemSleep)
        return;
    holds ? TLDisableUserIdleSystemSleep() : TLEnableUserIdleSystemSleep();
    assign("preventingIdleSystemSleep", _holds.systemSleep, holds);
}

void TLPlayerController::holdDisplaySleep(bool holds) {
    if (holds == _holds.displaySleep)
        return;
    TLAuditedLog("Setting prevent idle display sleep to %@", TLStringFromBOOL(holds));
    holds ? TLDisableUserIdleDisplaySleep() : TLEnableUserIdleDisplaySleep();
    assign("preventingIdleDisplaySleep", _holds.displaySleep, holds);
}

void TLPlayerController::holdAutomaticTermination(bool holds) {
    if (holds == _holds.automaticTermination)
        return;
    // Built the same way for both calls, so that enabling names the reason given when disabling.
    const std::string reason = PNFormat("Automatic termination disabled by playback controller: %@", this);
    holds ? PNProcessInfo::disableAutomaticTermination(reason) : PNProcessInfo::enableAutomaticTermination(reason);
    assign("disablingAutomaticTermination", _holds.automaticTermination, holds);
}
