#pragma once

/// The pointer's picture over the application's windows. Main thread.
class PNCursor {
public:
    static void setHiddenUntilMouseMoves(bool hidden);
    static bool isHidden();
};
