/*
 * Starts view services and lets a replacement factory take the place of a service's own.
 * Replacements sit in one table, keyed by identifier, that start consults first.
 */
#include "platform/toolkit/remote/PNViewService.h"

#include "platform/toolkit/remote/PNRemoteViewController.h"

namespace {

std::map<std::string_view, PNViewService::Factory>& standIns() {
    static auto* factories = new std::map<std::string_view, PNViewService::Factory>;
    return *factories;
}

} // namespace

void PNServiceViewController::terminateWithError(std::shared_ptr<PNError> error) {
    sendToHost<PNRemoteViewController>(
        [error = std::move(error)](PNRemoteViewController& host) { host.viewServiceDidTerminateWithError(error); });
}

std::shared_ptr<PNServiceViewController> PNViewService::start() const {
    const auto standIn = standIns().find(bundleIdentifier);
    return standIn == standIns().end() ? makeViewController() : standIn->second();
}

PNObservation PNViewService::replace(Factory standIn) const {
    // The key is only a view of the identifier, whose characters must outlive the entry. Dropping
    // the returned observation removes it.
    standIns()[bundleIdentifier] = std::move(standIn);
    return PNObservation([identifier = bundleIdentifier] { standIns().erase(identifier); });
}
