/*
 * Keeps copies of an output context's device and name and announces changes to them as observable
 * keys. The context is either given or made on a background queue and adopted on the main one.
 * Change notifications are passed to the main queue, where `updateCachedValues` compares the
 * copies with the context.
 */
#include "telbrin/routing/TLOutputContextController.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"

void TLOutputContextController::declareKeys(PNKeys<Self>& keys) {
    keys.add("outputContext", &Self::outputContext);
    keys.add("outputDevice", &Self::outputDevice);
    keys.add("outputDeviceName", &Self::outputDeviceName);
    keys.add("externalOutputDevicePicked", &Self::isExternalOutputDevicePicked).dependsOn("outputDeviceName");
}

TLOutputContextController::TLOutputContextController(std::shared_ptr<TLOutputContext> outputContext)
    : _outputContext(std::move(outputContext)) {
    // If the assertion returns, the object stays without a context, and `didConstruct` makes one
    // as it does for the default constructor.
    if (!PNParameterAssert(_outputContext != nullptr, "outputContext"))
        return;
    _cachedOutputDevice = _outputContext->outputDevice();
    _cachedOutputDeviceName = _outputContext->deviceName();
}

void TLOutputContextController::didConstruct() {
    Base::didConstruct();
    // Registered for no particular context, since there may be none yet.
    _deviceObservation = PNNotificationCenter::defaultCenter().observe(
        TLOutputContextOutputDeviceDidChangeNotification, nullptr,
        [update = ifAlive([this] { updateCachedValues(); })](const PNNotification&) { PNQueue::main().async(update); });
    if (!_outputContext)
        makeOutputContextInBackground();
}

void TLOutputContextController::makeOutputContextInBackground() {
    auto adopt = ifAlive([this](const std::shared_ptr<TLOutputContext>& context) {
        // The context has to be in place first, as `updateCachedValues` does nothing without one.
        assign("outputContext", _outputContext, context);
        updateCachedValues();
    });
    PNQueue::global(PNQueue::Priority::Background).async([adopt] {
        // The context is made while the arguments are evaluated, so on the background queue; only
        // its adoption runs on the main one.
        PNQueue::main().async(std::bind_front(adopt, TLOutputContext::outputContext()));
    });
}

bool TLOutputContextController::setOutputDevice(const std::shared_ptr<TLOutputDevice>& device,
                                                TLOutputDeviceFeatures features) {
    if (!_outputContext)
        return false;
    if (PNValue(_outputContext->outputDevice()) == PNValue(device))
        return true;
    if (!_outputContext->setOutputDevice(device, features))
        return false;
    // Quietly: the context's own notification tells of the change, and of the name that comes with it.
    _cachedOutputDevice = device;
    return true;
}

void TLOutputContextController::updateCachedValues() {
    if (!_outputContext)
        return;
    const auto device = _outputContext->outputDevice();
    // `isEqual` needs two devices, so a missing one on either side leads straight to the
    // assignment. A device that `setOutputDevice` has already stored compares equal and is not
    // announced again.
    if (!_cachedOutputDevice || !device || !_cachedOutputDevice->isEqual(*device))
        assign("outputDevice", _cachedOutputDevice, device);
    const auto name = _outputContext->deviceName();
    if (!_cachedOutputDeviceName || name != _cachedOutputDeviceName)
        assign("outputDeviceName", _cachedOutputDeviceName, name);
}
