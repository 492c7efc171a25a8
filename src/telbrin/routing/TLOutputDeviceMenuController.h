#pragma once

#include "platform/graphics/DWGeometry.h"
#include "telbrin/routing/TLOutputContextController.h"
#include "telbrin/routing/TLOutputDeviceDiscoverySessionController.h"

/// Shows the menu of output devices for one output context, and tells its button when to show and when to light up.
///
/// Keys: "outputContext", "externalOutputDeviceAvailable", "externalOutputDevicePicked", "menuIsShown". Main thread.
class TLOutputDeviceMenuController final : public PNObject {
    PN_OBJECT(TLOutputDeviceMenuController, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// The context must not be null.
    explicit TLOutputDeviceMenuController(std::shared_ptr<TLOutputContext> outputContext);

    std::shared_ptr<TLOutputContext> outputContext() const { return _outputContextController->outputContext(); }
    bool isExternalOutputDeviceAvailable() const { return _discoveryController->isExternalOutputDeviceAvailable(); }
    bool isExternalOutputDevicePicked() const { return _outputContextController->isExternalOutputDevicePicked(); }

    const std::shared_ptr<TLOutputContextController>& outputContextController() const {
        return _outputContextController;
    }
    const std::shared_ptr<TLOutputDeviceDiscoverySessionController>& outputDeviceDiscoverySessionController() const {
        return _discoveryController;
    }

    /// Hangs the menu from a rectangle of the screen, with details if the Option key is held, and answers whether the
    /// user picked a device. Until the menu has closed or its service has failed, the run loop runs in the tracking
    /// mode and no input reaches the windows. Answers false at once while a menu is up.
    bool showMenuForRect(const DWRect& screenRect, std::string_view appearanceName,
                         bool allowReselectionOfSelectedOutputDevice);
    bool menuIsShown() const { return _menuIsShown; }

private:
    static void declareKeys(PNKeys<Self>& keys);

    const std::shared_ptr<TLOutputContextController> _outputContextController;
    const std::shared_ptr<TLOutputDeviceDiscoverySessionController> _discoveryController;
    bool _menuIsShown = false;
};
