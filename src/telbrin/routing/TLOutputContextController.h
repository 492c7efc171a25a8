#pragma once

#include "platform/media/routing/TLOutputContext.h"

/// Republishes an output context's device and its name as observable keys. Main thread.
///
/// Keys: "outputContext", "outputDevice", "outputDeviceName", "externalOutputDevicePicked".
class TLOutputContextController : public PNObject {
    PN_OBJECT(TLOutputContextController, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// Makes a context of its own in the background; `outputContext` is null until that has arrived.
    TLOutputContextController() = default;
    /// The context must not be null.
    explicit TLOutputContextController(std::shared_ptr<TLOutputContext> outputContext);

    std::shared_ptr<TLOutputContext> outputContext() const { return _outputContext; }
    std::shared_ptr<TLOutputDevice> outputDevice() const { return _cachedOutputDevice; }
    const std::optional<std::string>& outputDeviceName() const { return _cachedOutputDeviceName; }
    bool isExternalOutputDevicePicked() const { return _cachedOutputDeviceName.has_value(); }

    /// Answers whether the context has that device now.
    bool setOutputDevice(const std::shared_ptr<TLOutputDevice>& device, TLOutputDeviceFeatures features);

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void makeOutputContextInBackground();
    void updateCachedValues();

    std::shared_ptr<TLOutputContext> _outputContext;
    std::shared_ptr<TLOutputDevice> _cachedOutputDevice;
    std::optional<std::string> _cachedOutputDeviceName;
    PNObservation _deviceObservation;
};
