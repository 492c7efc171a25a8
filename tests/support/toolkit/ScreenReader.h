#pragma once

#include "support/runtime/ChildProcess.h"

#include <memory>

/// A private desktop's accessibility bus, with a screen reader on it. Make it before the first window.
class ScreenReader {
public:
    ScreenReader();

    /// Performs the first action of the element with that label, in the window of that name if one is given. The
    /// output is the element's role.
    ProgramResult press(const std::string& label, const std::string& window = {}) const;

private:
    std::unique_ptr<ChildProcess> _launcher;
};
