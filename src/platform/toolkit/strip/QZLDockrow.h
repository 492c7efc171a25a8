#pragma once

#include <string>
#include <string_view>
#include <vector>

// The *Dockrow* is the row of fixed buttons that the user has beside the control strip, such as a keyboard's media
// keys. A bar need not repeat those. It is empty until the host says otherwise. Main thread.

inline constexpr std::string_view QZLDockrowPlayPauseButtonIdentifier = "QZLDockrowPlayPauseButtonIdentifier";

/// Posted, without an object, when the buttons of the Dockrow have been chosen anew.
inline constexpr std::string_view PNKeyrailDidExitCustomization = "PNKeyrailDidExitCustomization";

bool QZLElementGetDockrowPresenceForIdentifier(std::string_view identifier);
void QZLSetDockrowIdentifiers(std::vector<std::string> identifiers);
