#include "telbrin/utilities/TLPowerAssertions.h"

#include "platform/desktop/HLPMAssertion.h"

namespace {

/// The count is not clamped: enables in excess have to be made up for before a disable takes effect.
struct CountedAssertion {
    void take() {
        if (count++ >= 0 && !assertion)
            assertion = new HLPMAssertion(type, name, reason);
    }

    void drop() {
        if (count-- < 2) {
            delete assertion;
            assertion = nullptr;
        }
    }

    const HLPMAssertion::Type type;
    const char* const name;
    const char* const reason;
    int count = 0;
    /// A plain pointer, so that nothing runs at exit; the desktop releases what a process leaves behind.
    HLPMAssertion* assertion = nullptr;
};

constinit CountedAssertion displaySleep{HLPMAssertion::Type::PreventUserIdleDisplaySleep,
                                        "telbrin.disableUserIdleDisplaySleep",
                                        "Telbrin is playing audiovisual content. That prevents display sleep."};
constinit CountedAssertion systemSleep{HLPMAssertion::Type::PreventUserIdleSystemSleep,
                                       "telbrin.disableUserIdleSystemSleep",
                                       "Telbrin is playing audiovisual content. That prevents system sleep."};

} // namespace

void TLDisableUserIdleDisplaySleep() {
    displaySleep.take();
}

void TLEnableUserIdleDisplaySleep() {
    displaySleep.drop();
}

void TLDisableUserIdleSystemSleep() {
    systemSleep.take();
}

void TLEnableUserIdleSystemSleep() {
    systemSleep.drop();
}

bool TLIsUserIdleDisplaySleepDisabled() {
    return displaySleep.assertion != nullptr;
}

bool TLIsUserIdleSystemSleepDisabled() {
    return systemSleep.assertion != nullptr;
}
