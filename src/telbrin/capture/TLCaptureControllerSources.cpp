// What the user can choose from: cameras, microphones and qualities.

#include "telbrin/capture/TLCaptureController.h"

#include "platform/runtime/PNLocale.h"
#include "telbrin/capture/TLCaptureDeviceSelectionController.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>

namespace {

using Item = std::shared_ptr<TLCaptureDeviceInputSourceItem>;
using Items = TLCaptureDeviceInputSourceItems;

// Makes one item for each input source, and a single item without a source for a device that has
// none, so every device is listed. A microphone with two sources and one with none give three
// items.
Items makeItems(const TLCaptureDevices& devices, std::string_view mediaType) {
    Items items;
    for (const auto& device : devices) {
        const auto add = [&](const std::optional<TLCaptureDeviceInputSource>& source) {
            items.push_back(PNMake<TLCaptureDeviceInputSourceItem>(device, source, mediaType, device->isBuiltIn()));
        };
        for (const TLCaptureDeviceInputSource& source : device->inputSources())
            add(source);
        if (device->inputSources().empty())
            add(std::nullopt);
    }
    // Built-in items come first, then the order is by device name. Sources of one device compare
    // as equal, and the stable sort keeps them in the device's own order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a->isBuiltIn() != b->isBuiltIn())
            return a->isBuiltIn();
        return PNLocale::localizedCaseInsensitiveCompare(a->captureDevice()->localizedName(),
                                                         b->captureDevice()->localizedName()) < 0;
    });
    return items;
}

/// Cameras pair up with microphones while each list has at most one built-in and one other item.
bool canAssociate(const Items& video, const Items& audio) {
    // Counts items, not devices: a single built-in microphone with two input sources makes two
    // built-in items and is already ambiguous. An empty list is unambiguous.
    const auto isUnambiguous = [](const Items& items) {
        return items.size() < 2 || (items.size() == 2 && items[0]->isBuiltIn() != items[1]->isBuiltIn());
    };
    return isUnambiguous(video) && isUnambiguous(audio);
}

// Matches the device object and the source's identifier, but not the media type. Null if nothing
// matches.
Item findItem(const Items& items, const std::shared_ptr<TLCaptureDevice>& device,
              const std::optional<TLCaptureDeviceInputSource>& source) {
    for (const Item& item : items)
        if (item->represents(device.get(), source))
            return item;
    return nullptr;
}

// A device that has sources but no active one gives null, since a missing source matches only an
// item without a source.
Item activeItem(const Items& items, const std::shared_ptr<TLCaptureDevice>& device) {
    return device ? findItem(items, device, device->activeInputSource()) : nullptr;
}

// Looks for an equivalent item instead of the same pointer, because the lists are rebuilt on each
// read. The media type is compared in addition, as a muxed device has items in both lists that
// otherwise look alike.
bool isListed(const Item& item, const Items& items) {
    const Item listed = item ? findItem(items, item->captureDevice(), item->inputSource()) : nullptr;
    return listed && listed->mediaType() == item->mediaType();
}

// An item without a source leaves the device's active source as it is.
void activateInputSource(const TLCaptureDeviceInputSourceItem& item) {
    if (item.inputSource())
        item.captureDevice()->setActiveInputSource(*item.inputSource());
}

} // namespace

void TLCaptureController::declareSourceKeys(PNKeys<Self>& keys) {
    // The lists are computed on each read and not stored, so these dependencies are what tells
    // observers to read them again.
    keys.add("videoInputSourceItems", &Self::videoInputSourceItems)
        .dependsOn("videoPreviewEnabled", "captureDeviceSelectionController.availableVideoDevices",
                   "videoInput.device.activeInputSource");
    keys.add("audioInputSourceItems", &Self::audioInputSourceItems)
        .dependsOn("audioPreviewEnabled", "captureDeviceSelectionController.availableAudioDevices",
                   "audioInput.device.activeInputSource");
    keys.add("selectedVideoInputSourceItem", &Self::selectedVideoInputSourceItem)
        .dependsOn("videoInputSourceItems", "captureDeviceSelectionController.videoDevice");
    keys.add("selectedAudioInputSourceItem", &Self::selectedAudioInputSourceItem)
        .dependsOn("audioInputSourceItems", "captureDeviceSelectionController.audioDevice");
    keys.add("canAssociateAudioAndVideoDevices", &Self::canAssociateAudioAndVideoDevices)
        .dependsOn("videoInputSourceItems", "audioInputSourceItems");

    keys.add("captureQualityItems", &Self::captureQualityItems, &Self::setCaptureQualityItems);
    keys.add("selectedQualityItem", &Self::selectedQualityItem, &Self::setSelectedQualityItem);
}

// Sources

Items TLCaptureController::videoInputSourceItems() const {
    if (!_isVideoPreviewEnabled || !_deviceSelection)
        return {};
    Items video = makeItems(_deviceSelection->availableVideoDevices(), TLMediaTypeVideo);
    // Taken from the device selection and not from audioInputSourceItems, which is empty while the
    // audio preview is off; the pairing works in that case too.
    const Items audio = makeItems(_deviceSelection->availableAudioDevices(), TLMediaTypeAudio);
    // Built-in goes with built-in and other with other. As each list has at most one of each kind,
    // no camera is paired twice: a built-in and a USB camera beside a built-in and a USB
    // microphone give two pairs.
    if (canAssociate(video, audio))
        for (const Item& camera : video)
            for (const Item& microphone : audio)
                if (camera->isBuiltIn() == microphone->isBuiltIn())
                    camera->setAssociatedAudioCaptureDeviceInputSourceItem(microphone);
    return video;
}

Items TLCaptureController::audioInputSourceItems() const {
    if (!_isAudioPreviewEnabled || !_deviceSelection)
        return {};
    return makeItems(_deviceSelection->availableAudioDevices(), TLMediaTypeAudio);
}

// Searches the list that is on offer, so the result is null while the video preview is off, even
// if a video device is chosen.
Item TLCaptureController::selectedVideoInputSourceItem() const {
    return _deviceSelection ? activeItem(videoInputSourceItems(), _deviceSelection->videoDevice()) : nullptr;
}

Item TLCaptureController::selectedAudioInputSourceItem() const {
    return _deviceSelection ? activeItem(audioInputSourceItems(), _deviceSelection->audioDevice()) : nullptr;
}

bool TLCaptureController::canAssociateAudioAndVideoDevices() const {
    return canAssociate(videoInputSourceItems(), audioInputSourceItems());
}

void TLCaptureController::selectInputSourceItem(Item item) {
    // Copied so that every setter call below reaches the same controller, even if an observer
    // replaces the member. It needs no null test: without a controller both lists are empty and no
    // item counts as listed.
    const auto selection = _deviceSelection;
    const auto selectIfAudio = [&](const Item& candidate) {
        if (!isListed(candidate, audioInputSourceItems()))
            return false;
        selection->setAudioDevice(candidate->captureDevice());
        activateInputSource(*candidate);
        return true;
    };

    // Audio is tried first. A microphone picked by hand clears the flag, so that later camera
    // choices leave it alone.
    if (selectIfAudio(item)) {
        _shouldSelectAssociatedAudioInputSourceItems = false;
    } else if (isListed(item, videoInputSourceItems())) {
        selection->setVideoDevice(item->captureDevice());
        activateInputSource(*item);
        // The lambda is called directly here, so following the camera does not clear the flag. A
        // camera without an associated item passes null, which is not listed and changes nothing.
        if (_shouldSelectAssociatedAudioInputSourceItems)
            selectIfAudio(item->associatedAudioCaptureDeviceInputSourceItem());
    }
}

// Starts and stops nest, and only the outermost pair switches the discovery. After two starts and
// one stop the count is 1 and discovery goes on.
void TLCaptureController::startDiscovingWirelessCaptureDevices() {
    if (++_discoveringWirelessCaptureDevicesCount == 1)
        TLCaptureDevice::setDiscoversWirelessDevices(true);
}

void TLCaptureController::stopDiscovingWirelessCaptureDevices() {
    if (_discoveringWirelessCaptureDevicesCount < 1)
        TLAuditedLog(PNLogType::Error, "Calls to -stopDiscovingWirelessCaptureDevices must be counterbalanced with "
                                       "calls to -startDiscovingWirelessCaptureDevices.");
    if (--_discoveringWirelessCaptureDevicesCount == 0)
        TLCaptureDevice::setDiscoversWirelessDevices(false);
}

// Qualities

void TLCaptureController::setCaptureQualityItems(TLCaptureQualityItems items) {
    TLAuditedLogProem(this, "captureQualityItems: %@", TLLongObjectDesc(items));
    auto change = changing("captureQualityItems");
    if (items == _captureQualityItems)
        return;
    _captureQualityItems = std::move(items);

    // Keeps the user's choice across lists by identifier, but moves to the new list's object. If
    // the identifier is gone, the first item is taken, or null from an empty list.
    for (const auto& item : _captureQualityItems)
        if (_selectedQualityItem && item->identifier() == _selectedQualityItem->identifier())
            return setSelectedQualityItem(item);
    setSelectedQualityItem(_captureQualityItems.empty() ? nullptr : _captureQualityItems.front());
}

void TLCaptureController::setSelectedQualityItem(std::shared_ptr<TLCaptureQualityItem> item) {
    TLAuditedLogProem(this, "selectedQualityItems: %@", TLObjectDesc(item));
    auto change = changing("selectedQualityItem");
    // Applied only when the object differs from the former one. Without a session the choice is
    // merely stored.
    if (std::exchange(_selectedQualityItem, item) != item && item && _session)
        item->applyToSession(*_session);
}
