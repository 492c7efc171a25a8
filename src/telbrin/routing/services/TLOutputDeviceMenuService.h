#pragma once

#include "platform/media/routing/TLOutputContext.h"
#include "platform/toolkit/remote/PNViewService.h"

struct TLOutputDeviceMenuRequest {
    std::shared_ptr<TLOutputContext> outputContext;
    TLOutputDeviceFeatures outputDeviceFeature = 0;
    /// The menu hangs from this rectangle.
    DWRect screenRect;
    /// Also tell how each output is connected, and what the sound server calls it.
    bool showDetails = false;
    std::string appearanceName;
    /// Whether choosing the output that is in use counts as a pick.
    bool allowReselectionOfSelectedOutputDevice = false;
    PNUserInterfaceLayoutDirection userInterfaceLayoutDirection{};
};

/// What a host can ask of the device menu's service.
class TLOutputDeviceMenuServiceInterface {
public:
    /// Once the menu has closed, `completionHandler` is told, on any thread, whether a device was picked.
    virtual void showMenu(const TLOutputDeviceMenuRequest& request, std::function<void(bool)> completionHandler) = 0;

protected:
    ~TLOutputDeviceMenuServiceInterface() = default;
};

std::shared_ptr<PNServiceViewController> TLMakeOutputDeviceMenuServiceViewController();

/// Pops up a menu of the sound server's outputs, and moves a context's sound to the one that the user chooses.
inline constexpr PNViewService TLOutputDeviceMenuService{"Telbrin.OutputDeviceMenuService",
                                                         TLMakeOutputDeviceMenuServiceViewController};
