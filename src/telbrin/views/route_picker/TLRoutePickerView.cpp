/*
 * Shows a button whose glyph tells whether sound goes to a wireless device, and opens a popover
 * with the list of routes from a remote service. Device notifications update the glyph. The first
 * press requests a connection, and the popover opens once the service reports that it is ready;
 * later presses reuse the connection until it fails. Routes are discovered only between the
 * popover's opening and its closing.
 */
#include "telbrin/views/route_picker/TLRoutePickerView.h"

#include "platform/desktop/HZAudioSystem.h"
#include "platform/layers/LMLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/media/routing/TLOutputContext.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLOrnelPackage.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

using enum TLRoutePickerViewButtonState;

/// On each side of the glyph, where there is room.
constexpr DWSize glyphMargin = {16, 4};

constexpr PNColor defaultColor(TLRoutePickerViewButtonState state) {
    return state == Active || state == ActiveHighlighted ? PNColor(0.3629, 0.7041, 1.001) : PNColor::darkGrayColor();
}

/// Dark grey is the very colour of a bezel in the dark appearance.
PNColor legible(const PNColor& color) {
    // The comparison is by value, so a host that sets this same grey also gets the pair of colours
    // that follows the appearance. Any other colour is used as given.
    return color == defaultColor(Normal) ? PNColor::semantic(color, PNColor::colorWithWhite(0.88)) : color;
}

} // namespace

void TLRoutePickerView::declareKeys(PNKeys<Self>& keys) {
    keys.add("routePickerButtonBordered", &Self::isRoutePickerButtonBordered, &Self::setRoutePickerButtonBordered);
    keys.action("pickerButtonPressed:", &Self::pickerButtonPressed);
}

TLRoutePickerView::TLRoutePickerView(const DWRect& frame) : PNView(frame) {
    // Every state gets an entry here, so the lookup with at() in updatePickerButtonAppearance
    // always finds one.
    for (const ButtonState state : {Normal, NormalHighlighted, Active, ActiveHighlighted})
        _pickerButtonColors[state] = defaultColor(state);
}

void TLRoutePickerView::didConstruct() {
    Base::didConstruct();
    // The button and glyph must exist before updateBeamcastActive, which draws them.
    makePickerButton();
    updateBeamcastActive();
    for (const auto name : {TLOutputContextOutputDeviceDidChangeNotification, HZAudioDevicesDidChangeNotification,
                            HZDefaultOutputDeviceDidChangeNotification})
        _routeObservations += PNNotificationCenter::defaultCenter().observeOnMainThread(
            name, nullptr, ifAlive([this](const PNNotification&) { updateBeamcastActive(); }));
    _routeObservations += PNNotificationCenter::defaultCenter().observeOnMainThread(
        PNApplicationDidFinishLaunchingNotification, nullptr, [weakSelf = PNWeak(this)](const PNNotification&) {
            // The update waits for a later turn of the main queue, so that it runs after the
            // launch notification has been handled. The view may be gone by then, hence the weak
            // pointer.
            PNQueue::main().async([weakSelf] {
                if (const auto self = weakSelf.lock())
                    self->updatePickerButtonEnabledState();
            });
        });
}

void TLRoutePickerView::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    updatePickerButtonEnabledState();
}

// The button

void TLRoutePickerView::makePickerButton() {
    _pickerButton = PNMake<PNButton>();
    _pickerButton->setTarget(this);
    _pickerButton->setAction("pickerButtonPressed:");
    _pickerButton->setBezelStyle(PNBezelStyle::RegularSquare);
    _pickerButton->setButtonType(PNButtonType::MomentaryLight);
    _pickerButton->setImagePosition(PNCellImagePosition::ImageOnly);
    _pickerButton->setAccessibilityLabel(TLLocalizedString("ROUTE_PICKER_BUTTON_ACCESSIBILITY_LABEL"));
    // It is the glyph that gives the view its size, not the empty button.
    for (const auto orientation : {PNLayoutOrientation::Horizontal, PNLayoutOrientation::Vertical}) {
        _pickerButton->setContentHuggingPriority(1, orientation);
        _pickerButton->setContentCompressionResistancePriority(1, orientation);
    }
    // The view's own size comes from intrinsicContentSize, and the button is simply stretched to
    // fill it.
    TLAddFillingSubview(*this, _pickerButton);

    _glyph = PNMake<TLOrnelPackage>(TLOrnelPackageNameRoutePickerCircularGlyph, userInterfaceLayoutDirection());
    // The glyph is a layer inside the button's layer, not the button's image, so layout has to
    // size and place it by hand.
    if (const auto& glyphLayer = _glyph->rootLayer())
        _pickerButton->layer()->addSublayer(glyphLayer);
}

std::optional<PNColor> TLRoutePickerView::routePickerButtonColorForState(ButtonState state) const {
    const auto entry = _pickerButtonColors.find(state);
    return entry == _pickerButtonColors.end() ? std::nullopt : std::optional(entry->second);
}

void TLRoutePickerView::setRoutePickerButtonColor(std::optional<PNColor> color, ButtonState state) {
    if (!PNAssertMainThread())
        return;
    // Only a given colour can be skipped as unchanged. No colour means a return to the default for
    // that state.
    if (color && color == routePickerButtonColorForState(state))
        return;
    _pickerButtonColors[state] = color.value_or(defaultColor(state));
    updatePickerButtonAppearance();
}

void TLRoutePickerView::setRoutePickerButtonBordered(bool bordered) {
    if (!PNAssertMainThread())
        return;
    if (assignIfChanged("routePickerButtonBordered", _routePickerButtonBordered, bordered))
        updatePickerButtonAppearance();
}

void TLRoutePickerView::updateBeamcastActive() {
    const auto picked = TLOutputContext::sharedAudioPresentationContext()->outputDevice();
    // A device picked in the shared context takes precedence over the system's default. With
    // neither, the glyph is inactive.
    const auto device = picked ? picked : TLOutputDevice::defaultDevice();
    _beamcastActive = device && device->isWireless();
    updatePickerButtonAppearance();
}

void TLRoutePickerView::updatePickerButtonEnabledState() {
    // This only ever enables the button. Outside a window it leaves the state as it is.
    if (window())
        _pickerButton->setEnabled(true);
}

void TLRoutePickerView::updatePickerButtonAppearance() {
    _glyph->setState(_beamcastActive ? TLRoutePickerGlyphStateNameActive : TLRoutePickerGlyphStateNameInactive,
                     legible(_pickerButtonColors.at(_beamcastActive ? Active : Normal)));
    _pickerButton->setBordered(_routePickerButtonBordered);
}

DWSize TLRoutePickerView::intrinsicContentSize() const {
    const DWSize glyph = _glyph->unscaledSize();
    // A glyph of 20 by 20 asks for 52 by 28, the margins counting on both sides.
    return {glyph.width + 2 * glyphMargin.width, glyph.height + 2 * glyphMargin.height};
}

void TLRoutePickerView::layout() {
    Base::layout();
    // Without this the glyph's layer would animate to its new size and place behind the resizing
    // view.
    const auto transaction = LMTransaction::withoutActions();
    // The target size is worked out only when the view's size has changed; the position is set on
    // each pass.
    if (const DWSize size = bounds().size; std::exchange(_oldSize, size) != size) {
        const DWSize glyph = _glyph->unscaledSize();
        // The margin shrinks before the glyph does. With a glyph of 20 by 20, a view of 100 by 60
        // keeps the full margins and leaves 68 by 52, one of 40 by 24 leaves 20 by 20, and one
        // narrower than the glyph has no side margin at all.
        const DWRect room = bounds().insetBy(PNClamp((size.width - glyph.width) / 2, 0, glyphMargin.width),
                                             PNClamp((size.height - glyph.height) / 2, 0, glyphMargin.height));
        _glyph->setTargetSize(room.size);
    }
    if (const auto& glyphLayer = _glyph->rootLayer())
        glyphLayer->setPosition(_pickerButton->layer()->bounds().center());
}

// The list of routes

void TLRoutePickerView::pickerButtonPressed() {
    // The popover is made on the first press and kept, even after a failed connection. It exists
    // before any connection is requested, so the delegate methods below can use it without a test.
    if (!_popover) {
        _popover = PNMake<PNPopover>();
        _popover->setAppearance(PNAppearance::named(PNAppearanceNameLight));
        _popover->setBehavior(PNPopoverBehavior::Transient);
        _popover->setDelegate(PNWeak(this));
    }
    if (_remoteViewController)
        return showPopover();
    // This press shows nothing yet. The popover opens from
    // routePickerRemoteViewControllerDidBecomeReadyForDisplay.
    TLRoutePickerRemoteViewController::requestViewControllerWithCompletion(
        ifAlive(std::bind_front(&Self::didConnect, this)));
}

void TLRoutePickerView::didConnect(std::shared_ptr<TLRoutePickerRemoteViewController> remote,
                                   const std::shared_ptr<PNError>& error) {
    // A null controller has to come with an error, whose description is read here.
    if (!remote)
        return TLLog("RoutePickerViewService connection error: '%@'", error->localizedDescription());
    // After a double click the first connection stays, since it may be on show already.
    if (_remoteViewController)
        return;
    _remoteViewController = std::move(remote);
    // Readiness and failure reach this view only once it is the delegate.
    _remoteViewController->setDelegate(PNWeak(this));
}

void TLRoutePickerView::routePickerRemoteViewControllerDidBecomeReadyForDisplay(TLRoutePickerRemoteViewController&) {
    _popover->setContentViewController(_remoteViewController);
    showPopover();
}

void TLRoutePickerView::routePickerRemoteViewControllerConnectionDidFail(TLRoutePickerRemoteViewController&,
                                                                         const std::shared_ptr<PNError>&) {
    // The controller is dropped before the popover closes, so popoverDidClose finds none and sends
    // no request to a service that has ended. The next press then connects anew.
    _remoteViewController.reset();
    _popover->close();
    _popover->setContentViewController(nullptr);
}

void TLRoutePickerView::showPopover() {
    _popover->showRelativeToRect({}, *_pickerButton, PNRectEdge::MaxY);
}

void TLRoutePickerView::popoverWillShow(PNPopover&) {
    // The host hears of the presentation before discovery starts.
    if (const auto host = delegate())
        host->routePickerViewWillBeginPresentingRoutes(*this);
    if (_remoteViewController)
        _remoteViewController->startDiscoveringAudioRoutes();
}

void TLRoutePickerView::popoverDidClose(PNPopover&) {
    if (const auto host = delegate())
        host->routePickerViewDidEndPresentingRoutes(*this);
    // Discovery ends with the popover, but the connection stays for the next press.
    if (_remoteViewController)
        _remoteViewController->stopDiscoveringAudioRoutes();
}
