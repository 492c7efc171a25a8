#pragma once

#include <memory>
#include <string>

/// Keeps the display or the computer awake for as long as it exists; the user can still put either to sleep.
///
/// Both kinds hold an "idle" inhibitor of logind, and the display kind also one of org.freedesktop.ScreenSaver.
/// Made and destroyed on the main thread, which never waits for a bus. Without these services it does nothing.
class HLPMAssertion {
public:
    enum class Type { PreventUserIdleDisplaySleep, PreventUserIdleSystemSleep };

    /// The desktop lists the inhibitors under `name`, with `reason` for the user to read.
    HLPMAssertion(Type type, std::string name, std::string reason);
    HLPMAssertion(const HLPMAssertion&) = delete;
    HLPMAssertion& operator=(const HLPMAssertion&) = delete;
    ~HLPMAssertion();

private:
    struct Inhibitors;

    std::shared_ptr<Inhibitors> _inhibitors;
};
