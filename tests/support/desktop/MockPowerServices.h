#pragma once

#include "support/runtime/ChildProcess.h"

#include <memory>

/// logind and a screen saver on private buses. Make it before the first bus call of the process.
class MockPowerServices {
public:
    MockPowerServices();

    /// Whether logind lists an inhibitor whose name contains `name`.
    bool listsInhibitor(const std::string& name) const;
    /// How many inhibitors of the screen saver are held.
    int screenSaverInhibitorCount() const;
    /// Sends logind's PrepareForSleep: true before sleeping, false on waking.
    void announceSleep(bool isAboutToSleep) const;

private:
    std::unique_ptr<ChildProcess> _logind;
    std::unique_ptr<ChildProcess> _screenSaver;
};
