/*
 * Keeps one flag for the whole application that hides the pointer, and has the visible windows'
 * surfaces update their properties when it flips.
 */
#include "platform/toolkit/PNCursor.h"

#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/private/WindowSurface.h"

namespace {

bool isCursorHidden = false;

} // namespace

void PNCursor::setHiddenUntilMouseMoves(bool hidden) {
    // A repeated call with the same value touches no window.
    if (std::exchange(isCursorHidden, hidden) != hidden)
        for (const auto& window : PNApplication::shared().windows())
            window->surface().updateProperties();
}

bool PNCursor::isHidden() {
    return isCursorHidden;
}
