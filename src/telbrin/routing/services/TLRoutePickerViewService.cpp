/*
 * Shows the route list as a heading with a column of rows, for the shared audio context. The first
 * load, discovery and clicks all go through `update`, which rebuilds the rows only if the devices
 * or their names differ, and otherwise just refreshes the heading and the ticks. The host is told
 * when the service is ready for display, and starts and stops discovery itself.
 */
#include "telbrin/routing/services/TLRoutePickerViewService.h"

#include "platform/toolkit/controls/PNTextField.h"
#include "telbrin/routing/services/TLOutputDeviceList.h"
#include "telbrin/routing/services/TLRouteButton.h"
#include "telbrin/utilities/TLViewAdditions.h"

#include <algorithm>

namespace {

constexpr double margin = 5;
constexpr double narrowestList = 200;
constexpr double widestList = 420;

class TLRoutePickerViewServiceViewController final : public PNServiceViewController,
                                                     public TLRoutePickerViewServiceInterface {
    PN_OBJECT(TLRoutePickerViewServiceViewController, PNServiceViewController);

public:
    void startDiscoveringAudioRoutes() override {
        // The callback is queued, so it may come due after the controller has gone; `ifAlive`
        // covers that.
        _discovery = _list.discover(ifAlive([this] { update(); }));
        // Shows what is known already, without waiting for the first notification.
        update();
    }

    void stopDiscoveringAudioRoutes() override { _discovery.cancel(); }

private:
    static void declareKeys(PNKeys<Self>& keys) { keys.action("chooseRoute:", &Self::chooseRoute); }

    void hostDidConnect() override {
        sendToHost<TLRoutePickerViewHostInterface>(&TLRoutePickerViewHostInterface::serviceReadyForDisplay);
    }

    void loadView() override {
        const auto root = TLMakeView();
        _heading->setFont(PNFont::boldSystemFontOfSize(PNFont::smallSystemFontSize));
        _heading->setTextColor(PNColor::secondaryLabelColor());
        root->addSubview(_heading);
        // The heading may end short of the trailing edge, but not run past it. The root's bottom
        // is left open here, since it depends on the rows; `makeRows` ties it.
        PNLayoutConstraint::activate({root->widthAnchor() >= narrowestList, root->widthAnchor() <= widestList,
                                      _heading->topAnchor() == root->topAnchor() + 9,
                                      _heading->leadingAnchor() == root->leadingAnchor() + 12,
                                      root->trailingAnchor() >= _heading->trailingAnchor() + 12});
        setView(root);
    }

    void viewDidLoad() override { update(); }

    // The rows stay while the devices do, so that the one under the pointer, or with the focus, remains so.
    void update() {
        const auto entries = _list.entries();
        const auto shows = [](const auto& row, const auto& entry) { return row->showsDevice(*entry.device); };
        // A null `_bottom` means that no layout was made yet. Without that test, an empty list
        // would equal the empty `_rows` on the first pass, and the root would never get its bottom
        // constraint.
        if (!_bottom || !std::ranges::equal(_rows, entries, shows))
            makeRows(entries);
        _heading->setStringValue(_list.heading());
        // `_rows` and `entries` have the same length and order by now, whether the rows were kept
        // or rebuilt.
        for (std::size_t index = 0; index < entries.size(); ++index)
            _rows[index]->setState(PNControlStateFromBool(entries[index].isCurrent));
    }

    void makeRows(const std::vector<TLOutputDeviceList::Entry>& entries) {
        PNView& root = *view();
        // The old constraint ties the root to the last row, which is about to go, and would
        // compete with the new one.
        if (_bottom)
            _bottom->setActive(false);
        for (const auto& row : std::exchange(_rows, {}))
            row->removeFromSuperview();

        // The view that the next row hangs from: the heading at first, then the row before.
        const PNView* above = _heading.get();
        for (const auto& entry : entries) {
            const auto row = _rows.emplace_back(TLMakeView<TLRouteButton>(entry.device));
            row->setTarget(this);
            row->setAction("chooseRoute:");
            root.addSubview(row);
            // The first row sits 4 below the heading, and later rows touch the one above.
            PNLayoutConstraint::activate({row->topAnchor() == above->bottomAnchor() + (above == _heading.get() ? 4 : 0),
                                          row->leadingAnchor() == root.leadingAnchor() + margin,
                                          root.trailingAnchor() == row->trailingAnchor() + margin});
            above = row.get();
        }
        // With no entries `above` is still the heading, which then gets 9 below it, as it has
        // above. With rows, the last one keeps the same 5 as at the sides.
        _bottom = root.bottomAnchor() == above->bottomAnchor() + (entries.empty() ? 9 : margin);
        _bottom->setActive(true);
    }

    void chooseRoute(PNObject* sender) {
        _list.choose(dynamic_cast<const TLRouteButton&>(*sender).device());
        // A click toggles the button by itself, so the ticks are set again from the context, even
        // if the choice failed or the row was ticked already.
        update();
    }

    // As this is the shared context, its fallback is the default device, and choosing that one
    // clears the pick.
    TLOutputDeviceList _list{TLOutputContext::sharedAudioPresentationContext(), TLOutputDeviceFeaturesAll};
    const std::shared_ptr<PNTextField> _heading = TLMakeView<PNTextField>();
    std::vector<std::shared_ptr<TLRouteButton>> _rows;
    std::shared_ptr<PNLayoutConstraint> _bottom;
    PNObservation _discovery;
};

} // namespace

std::shared_ptr<PNServiceViewController> TLMakeRoutePickerViewServiceViewController() {
    return PNMake<TLRoutePickerViewServiceViewController>();
}
