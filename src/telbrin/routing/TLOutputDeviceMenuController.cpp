/*
 * Shows the output device menu through a remote service and waits on the main thread until a
 * device is picked or the request ends otherwise. `showMenuForRect` collects the request and hands
 * it to a `MenuShowing`, whose `run` keeps taking events while the service connects and answers.
 * The answer and the failures meet in `end`, which sets the value that `run` waits for. The
 * controller's own keys mirror those of its context and discovery controllers.
 */
#include "telbrin/routing/TLOutputDeviceMenuController.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "telbrin/routing/TLOutputDeviceMenuRemoteViewController.h"
#include "telbrin/routing/services/TLOutputDeviceMenuService.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

/// Buttons, pointer movement, keys, the wheel and gestures.
constexpr auto userInput = PNEventMask(0xEE5C1FFE);

/// Despite its name, false until the first request of the process has ended.
bool showingMenuForTheFirstTime = false;

/// One request to the service. It ends with the service's answer or with a failure; only the first end counts.
class MenuShowing final : public PNObject {
    PN_OBJECT(MenuShowing, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    explicit MenuShowing(TLOutputDeviceMenuRequest request) : _request(std::move(request)) {}

    /// Answers whether a device was picked.
    bool run() {
        PNRemoteViewController::requestViewController<TLOutputDeviceMenuRemoteViewController>(
            TLOutputDeviceMenuService, ifAlive(std::bind_front(&Self::didConnect, this)));
        // What the menu does not take for itself is dropped.
        while (PNApplication::shared().nextEventUnless(userInput, [this] { return _hasPicked.has_value(); }))
            continue;
        // Should the loop stop without an answer, that counts as nothing picked.
        return _hasPicked.value_or(false);
    }

private:
    void didConnect(std::shared_ptr<TLOutputDeviceMenuRemoteViewController> remote,
                    const std::shared_ptr<PNError>& error) {
        // Ending here matters as much as the log: without a value in `_hasPicked`, `run` would go
        // on waiting.
        if (!remote) {
            TLAuditedLog("OutputDeviceMenuService connection error: '%@'", error->code());
            return end(false);
        }
        _remote = std::move(remote);
        // Set before the request is sent, so that a connection lost while the menu is open also
        // ends the wait.
        _remote->setFarpaneConnectionErrorHandler(
            ifAlive([this](const std::shared_ptr<PNError>&) { fail("OutputDeviceMenuService communication error."); }));
        prepareForScreenReader();

        // The answer is passed to the main queue, where `run` reads `_hasPicked`. Should it come
        // after this object has gone, it is dropped.
        const auto complete = [finish = ifAlive([this](bool hasPicked) { end(hasPicked); })](bool hasPicked) {
            PNQueue::main().async(std::bind_front(finish, hasPicked));
        };
        _remote->sendToService<TLOutputDeviceMenuServiceInterface>(
            [request = _request, complete](auto& service) { service.showMenu(request, complete); },
            ifAlive([this] { fail("OutputDeviceMenuService service proxy communication error."); }));
    }

    /// A screen reader finds the menu's view in place before the menu opens. The first time, that takes a moment more.
    void prepareForScreenReader() {
        PNApplication& application = PNApplication::shared();
        if (!application.isAccessibilityEnhancedUserInterfaceEnabled())
            return;
        if (const PNWindow* window = application.mainWindow()) {
            const auto& view = _remote->view();
            // Hidden before it joins the window, so that the view does not show there.
            view->setHidden(true);
            window->contentView()->addSubview(view);
        }
        if (!showingMenuForTheFirstTime) {
            PNRunLoop& loop = PNRunLoop::main();
            // The condition is never true, so the time limit ends this run of the loop. It uses
            // the current mode, so the loop does not change mode for it.
            loop.runUntil([] { return false; }, loop.currentMode(), PNClock::now() + 0.001);
        }
    }

    void fail(std::string_view message) {
        // Once the request has ended, a broken connection is no longer worth a log entry.
        if (!_hasPicked)
            TLAuditedLog(message);
        end(false);
    }

    void end(bool hasPicked) {
        // The first value stays: after `end(true)`, a failure that calls `end(false)` still leaves
        // true. The clean-up below may run again, since `_remote` is null by then.
        if (!_hasPicked)
            _hasPicked = hasPicked;
        // Each menu has a view of its own, which must not pile up in the window.
        if (_remote && _remote->isViewLoaded())
            _remote->view()->removeFromSuperview();
        _remote.reset();
    }

    const TLOutputDeviceMenuRequest _request;
    std::shared_ptr<TLOutputDeviceMenuRemoteViewController> _remote;
    /// Nothing until the end.
    std::optional<bool> _hasPicked;
};

} // namespace

void TLOutputDeviceMenuController::declareKeys(PNKeys<Self>& keys) {
    keys.add("outputContextController", &Self::outputContextController);
    keys.add("outputDeviceDiscoverySessionController", &Self::outputDeviceDiscoverySessionController);
    // This key and the next two follow a key path into a sub-controller, so a change there is
    // announced here too.
    keys.add("outputContext", &Self::outputContext).dependsOn("outputContextController.outputContext");
    keys.add("externalOutputDeviceAvailable", &Self::isExternalOutputDeviceAvailable)
        .dependsOn("outputDeviceDiscoverySessionController.externalOutputDeviceAvailable");
    keys.add("externalOutputDevicePicked", &Self::isExternalOutputDevicePicked)
        .dependsOn("outputContextController.externalOutputDevicePicked");
    keys.add("menuIsShown", &Self::menuIsShown);
}

// Discovery is limited to playback devices, the same feature that the menu request asks for.
TLOutputDeviceMenuController::TLOutputDeviceMenuController(std::shared_ptr<TLOutputContext> outputContext)
    : _outputContextController(PNMake<TLOutputContextController>(std::move(outputContext))),
      _discoveryController(PNMake<TLOutputDeviceDiscoverySessionController>(TLOutputDeviceFeaturePlayback)) {}

bool TLOutputDeviceMenuController::showMenuForRect(const DWRect& screenRect, std::string_view appearanceName,
                                                   bool allowReselectionOfSelectedOutputDevice) {
    // `run` handles events while the menu is open, so this method can be entered again from one of
    // them. The second call answers false and leaves the open menu alone.
    if (!PNAssert(PNIsMainThread(), "[TLOutputDeviceMenuController showMenuForRect:appearanceName:"
                                    "allowReselectionOfSelectedOutputDevice:] must be called on the main thread.") ||
        _menuIsShown)
        return false;

    // While `run` handles events, the last outside reference to the controller may go. Locals are
    // destroyed in reverse order, so this one outlives `closing`, which still needs the object.
    const auto self = PNRetain(this);
    assign("menuIsShown", _menuIsShown, true);
    const PNScopeExit closing([this] { assign("menuIsShown", _menuIsShown, false); });

    // Runs however the request ends, so a failed first attempt also spares later ones the extra
    // moment for the screen reader.
    const PNScopeExit ended([] { showingMenuForTheFirstTime = true; });
    const PNApplication& application = PNApplication::shared();
    // Read before `run`, which takes further events. Details are shown if the event that led here
    // had the Option key down; without an event they are not.
    const PNEvent* event = application.currentEvent();
    // The temporary keeps the `MenuShowing` alive until `run` has returned and is then released,
    // after which late callbacks find no object.
    return PNMake<MenuShowing>(TLOutputDeviceMenuRequest{
                                   .outputContext = outputContext(),
                                   .outputDeviceFeature = TLOutputDeviceFeaturePlayback,
                                   .screenRect = screenRect,
                                   .showDetails = event && event->hasModifier(PNEventModifierFlags::Option),
                                   .appearanceName = std::string(appearanceName),
                                   .allowReselectionOfSelectedOutputDevice = allowReselectionOfSelectedOutputDevice,
                                   .userInterfaceLayoutDirection = application.userInterfaceLayoutDirection(),
                               })
        ->run();
}
