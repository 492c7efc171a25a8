/*
 * Keeps one process-wide list of button identifiers, which the setter replaces whole before it
 * posts the change, so an observer that asks for a button's presence already gets the new answer.
 */
#include "platform/toolkit/strip/QZLDockrow.h"

#include "platform/runtime/PNNotificationCenter.h"

#include <algorithm>

namespace {

std::vector<std::string>& dockrowIdentifiers() {
    // Never deleted, so it can still be read while other statics are destroyed at exit.
    static auto& identifiers = *new std::vector<std::string>;
    return identifiers;
}

} // namespace

bool QZLElementGetDockrowPresenceForIdentifier(std::string_view identifier) {
    return std::count(dockrowIdentifiers().begin(), dockrowIdentifiers().end(), identifier) > 0;
}

void QZLSetDockrowIdentifiers(std::vector<std::string> identifiers) {
    dockrowIdentifiers() = std::move(identifiers);
    PNNotificationCenter::defaultCenter().post(PNKeyrailDidExitCustomization, nullptr);
}
