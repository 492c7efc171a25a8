#pragma once

#include "platform/media/routing/TLOutputDevice.h"
#include "platform/toolkit/controls/PNButton.h"

/// One output in the route list: its name, with a tick while the button is on. It lights up under the pointer.
/// Main thread.
class TLRouteButton final : public PNButton {
    PN_OBJECT(TLRouteButton, PNButton);

public:
    explicit TLRouteButton(std::shared_ptr<TLOutputDevice> device);

    const std::shared_ptr<TLOutputDevice>& device() const { return _device; }
    bool showsDevice(const TLOutputDevice& device) const {
        return _device->isEqual(device) && title() == device.name();
    }

    void mouseEntered(const PNEvent&) override { assignContent(_isUnderPointer, true); }
    void mouseExited(const PNEvent&) override { assignContent(_isUnderPointer, false); }

protected:
    void didConstruct() override;
    void viewDidMoveToWindow() override;

private:
    class Cell;

    const std::shared_ptr<TLOutputDevice> _device;
    bool _isUnderPointer = false;
};
