/*
 * Runs one showing of the device menu. `showMenu` stores the request, fills the menu from a
 * `TLOutputDeviceList` and stays in the pop-up call until the menu closes. Meanwhile
 * `chooseDevice` records in `_hasPicked` whether the choice took effect, and the completion
 * handler is told that value last. Discovery refills the open menu as outputs come and go.
 */
#include "telbrin/routing/services/TLOutputDeviceMenuService.h"

#include "platform/runtime/PNFormat.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "telbrin/routing/services/TLOutputDeviceList.h"
#include "telbrin/utilities/TLBundle.h"

namespace {

std::string_view connectionKey(TLOutputDeviceType type) {
    switch (type) {
    case TLOutputDeviceType::Network: return "OUTPUT_DEVICE_DETAILS_NETWORK";
    case TLOutputDeviceType::Bluetooth: return "OUTPUT_DEVICE_DETAILS_BLUETOOTH";
    // Leaves the switch, so that a value outside the enumeration gets the wired text too.
    case TLOutputDeviceType::Wired: break;
    }
    return "OUTPUT_DEVICE_DETAILS_WIRED";
}

class TLOutputDeviceMenuServiceViewController final : public PNServiceViewController,
                                                      public TLOutputDeviceMenuServiceInterface {
    PN_OBJECT(TLOutputDeviceMenuServiceViewController, PNServiceViewController);

public:
    void showMenu(const TLOutputDeviceMenuRequest& request, std::function<void(bool)> completionHandler) override {
        // Without a context no menu appears, but the completion handler is still called, so the
        // host is not left waiting.
        if (request.outputContext) {
            _request = request;
            _list.emplace(request.outputContext, request.outputDeviceFeature);
            // The heading and the detail lines are disabled by hand in `fillMenu`, and must stay
            // so.
            _menu->setAutoenablesItems(false);
            _menu->setAppearance(PNAppearance::named(request.appearanceName));
            fillMenu();
            // Held in a local so that refilling lasts just as long as the pop-up call below.
            const auto discovery = _list->discover(ifAlive([this] { fillMenu(); }));
            _menu->popUpMenuBelowScreenRect(request.screenRect, request.userInterfaceLayoutDirection);
        }
        completionHandler(_hasPicked);
    }

private:
    static void declareKeys(PNKeys<Self>& keys) { keys.action("chooseDevice:", &Self::chooseDevice); }

    // Ends the tracking, which lets the pop-up call in `showMenu` return.
    void hostDidDisconnect() override { _menu->cancelTrackingWithoutAnimation(); }

    // Starts from an empty menu each time, so it can run again while the menu is open without
    // doubling entries.
    void fillMenu() {
        _menu->removeAllItems();
        _menu->addItemWithTitle(_list->heading())->setEnabled(false);
        for (const auto& [device, isCurrent] : _list->entries()) {
            const auto item = _menu->addItemWithTitle(device->name(), "chooseDevice:", this);
            item->setIndentationLevel(1);
            // `chooseDevice` reads the device back from here, with this exact pointer type.
            item->setRepresentedObject(device);
            item->setState(PNControlStateFromBool(isCurrent));
            if (_request.showDetails)
                addDetails(*device);
        }
    }

    void addDetails(const TLOutputDevice& device) {
        const auto item =
            _menu->addItemWithTitle(PNFormat(TLLocalizedString(connectionKey(device.type())), device.identifier()));
        item->setIndentationLevel(2);
        item->setEnabled(false);
    }

    void chooseDevice(PNObject* sender) {
        const auto& item = dynamic_cast<const PNMenuItem&>(*sender);
        // The state was set by `fillMenu`, so Off means that the output was not in use then.
        // Clicking the ticked output without leave to reselect changes nothing and `_hasPicked`
        // stays false.
        if (item.state() == PNControlStateValue::Off || _request.allowReselectionOfSelectedOutputDevice)
            _hasPicked = _list->choose(item.representedObject().as<std::shared_ptr<TLOutputDevice>>());
    }

    const std::shared_ptr<PNMenu> _menu = PNMake<PNMenu>(TLLocalizedString("OUTPUT_DEVICE_LIST_HEADING"));
    TLOutputDeviceMenuRequest _request;
    // Empty until `showMenu` has a context to build it from; `fillMenu` and `chooseDevice` use it
    // unchecked, so they must not run earlier.
    std::optional<TLOutputDeviceList> _list;
    bool _hasPicked = false;
};

} // namespace

std::shared_ptr<PNServiceViewController> TLMakeOutputDeviceMenuServiceViewController() {
    return PNMake<TLOutputDeviceMenuServiceViewController>();
}
