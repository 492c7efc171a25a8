// The sources as items of the control strip.

#include "telbrin/capture/TLCaptureController.h"

namespace {

using Source = std::shared_ptr<TLCaptureDeviceInputSourceItem>;

// StripItem is a shared pointer type, and element_type is the class behind it. A null source still
// gives an item, without a title and not built-in, so callers get a non-null result.
template <class StripItem>
StripItem makeStripItem(const Source& source) {
    auto item = PNMake<typename StripItem::element_type>(
        source ? std::optional(source->localizedDisplayName()) : std::nullopt, source && source->isBuiltIn());
    // The way back from the strip: sourceOf reads this object when the user picks the item.
    item->setRepresentedObject(source);
    return item;
}

template <class StripItem>
std::vector<StripItem> makeStripItems(const TLCaptureDeviceInputSourceItems& sources) {
    std::vector<StripItem> items;
    for (const Source& source : sources)
        items.push_back(makeStripItem<StripItem>(source));
    return items;
}

// Serves both strips, whose items convert to TLStripSource. A null item, one without a represented
// object and one that represents something of another type all give null.
Source sourceOf(const TLStripSource& item) {
    return item ? std::dynamic_pointer_cast<TLCaptureDeviceInputSourceItem>(item->representedObject()) : nullptr;
}

} // namespace

void TLCaptureController::declareStripKeys(PNKeys<Self>& keys) {
    // Strip items are derived from the sources on each read. The dependency passes on a change of
    // the underlying list, which has dependencies of its own on the devices.
    keys.add("videoKeyrailInputSourceItems", &Self::videoKeyrailInputSourceItems).dependsOn("videoInputSourceItems");
    keys.add("audioKeyrailInputSourceItems", &Self::audioKeyrailInputSourceItems).dependsOn("audioInputSourceItems");
    keys.add("screenKeyrailInputSourceItems", &Self::screenKeyrailInputSourceItems);
    // Follows the selected source, which in turn follows both the list and the chosen device.
    keys.add("selectedVideoKeyrailInputSourceItem", &Self::selectedVideoKeyrailInputSourceItem)
        .dependsOn("selectedVideoInputSourceItem");
    keys.add("selectedAudioKeyrailInputSourceItem", &Self::selectedAudioKeyrailInputSourceItem)
        .dependsOn("selectedAudioInputSourceItem");
    keys.add("selectedScreenKeyrailInputSourceItem", &Self::selectedScreenKeyrailInputSourceItem);

    keys.add("videoKeybandInputSourceItems", &Self::videoKeybandInputSourceItems).dependsOn("videoInputSourceItems");
    keys.add("audioKeybandInputSourceItems", &Self::audioKeybandInputSourceItems).dependsOn("audioInputSourceItems");
    keys.add("screenKeybandInputSourceItems", &Self::screenKeybandInputSourceItems);
    keys.add("selectedVideoKeybandInputSourceItem", &Self::selectedVideoKeybandInputSourceItem)
        .dependsOn("selectedVideoInputSourceItem");
    keys.add("selectedAudioKeybandInputSourceItem", &Self::selectedAudioKeybandInputSourceItem)
        .dependsOn("selectedAudioInputSourceItem");
    keys.add("selectedScreenKeybandInputSourceItem", &Self::selectedScreenKeybandInputSourceItem);
}

// Keyrail

std::vector<TLKeyrailSource> TLCaptureController::videoKeyrailInputSourceItems() const {
    // Each read makes new strip items in the order of the sources, so two reads share no item
    // pointers.
    return makeStripItems<TLKeyrailSource>(videoInputSourceItems());
}

std::vector<TLKeyrailSource> TLCaptureController::audioKeyrailInputSourceItems() const {
    return makeStripItems<TLKeyrailSource>(audioInputSourceItems());
}

TLKeyrailSource TLCaptureController::selectedVideoKeyrailInputSourceItem() const {
    // With nothing selected this is an empty item and not null.
    return makeStripItem<TLKeyrailSource>(selectedVideoInputSourceItem());
}

TLKeyrailSource TLCaptureController::selectedAudioKeyrailInputSourceItem() const {
    return makeStripItem<TLKeyrailSource>(selectedAudioInputSourceItem());
}

// An item kept from an earlier read still works, since selectInputSourceItem looks for its
// equivalent in the current lists. If its device is no longer listed, or it has no source, the
// call does nothing.
void TLCaptureController::selectKeyrailInputSourceItem(const TLKeyrailSource& item) {
    if (const auto source = sourceOf(item))
        selectInputSourceItem(source);
}

// Keyband

std::vector<TLKeybandSource> TLCaptureController::videoKeybandInputSourceItems() const {
    // Same sources as on the Keyrail, wrapped in the other item type.
    return makeStripItems<TLKeybandSource>(videoInputSourceItems());
}

std::vector<TLKeybandSource> TLCaptureController::audioKeybandInputSourceItems() const {
    return makeStripItems<TLKeybandSource>(audioInputSourceItems());
}

TLKeybandSource TLCaptureController::selectedVideoKeybandInputSourceItem() const {
    return makeStripItem<TLKeybandSource>(selectedVideoInputSourceItem());
}

TLKeybandSource TLCaptureController::selectedAudioKeybandInputSourceItem() const {
    return makeStripItem<TLKeybandSource>(selectedAudioInputSourceItem());
}

// Ends in the same selectInputSourceItem as the Keyrail, so a choice on either strip changes the
// one shared selection.
void TLCaptureController::selectKeybandInputSourceItem(const TLKeybandSource& item) {
    if (const auto source = sourceOf(item))
        selectInputSourceItem(source);
}
