#pragma once

#include "platform/toolkit/remote/PNViewService.h"

/// What a host can ask of the route list's service. The list is kept up to date between the two.
class TLRoutePickerViewServiceInterface {
public:
    virtual void startDiscoveringAudioRoutes() = 0;
    virtual void stopDiscoveringAudioRoutes() = 0;

protected:
    ~TLRoutePickerViewServiceInterface() = default;
};

/// What that service tells its host.
class TLRoutePickerViewHostInterface {
public:
    virtual void serviceReadyForDisplay() = 0;

protected:
    ~TLRoutePickerViewHostInterface() = default;
};

std::shared_ptr<PNServiceViewController> TLMakeRoutePickerViewServiceViewController();

/// Serves a list of the sound server's outputs, and moves the whole process's sound to the one that the user clicks.
inline constexpr PNViewService TLRoutePickerViewService{"Telbrin.RoutePickerViewService",
                                                        TLMakeRoutePickerViewServiceViewController};
