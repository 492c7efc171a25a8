/*
 * Stands for one choice in a device list, made of a device and perhaps one of its input sources.
 * These are fixed at construction, while the associated audio item is filled in later, when the
 * lists are paired. Lookup, equality and hash all rest on the device and the source's identifier,
 * so items from different reads of a list can be matched.
 */
#include "telbrin/capture/TLCaptureDeviceInputSourceItem.h"

#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"

// The media type is copied into a string, so the caller's view need not outlive the call.
TLCaptureDeviceInputSourceItem::TLCaptureDeviceInputSourceItem(std::shared_ptr<TLCaptureDevice> device,
                                                               std::optional<TLCaptureDeviceInputSource> inputSource,
                                                               std::string_view mediaType, bool isBuiltIn)
    : _isBuiltIn(isBuiltIn), _captureDevice(std::move(device)), _inputSource(std::move(inputSource)),
      _mediaType(mediaType) {
    TLLog("%@ device: %@ inputSource: %@ mediaType: %@", TLLogMethodProem(this), _captureDevice, _inputSource,
          _mediaType);
}

void TLCaptureDeviceInputSourceItem::declareKeys(PNKeys<Self>& keys) {
    keys.add("captureDevice", &Self::captureDevice);
    keys.add("inputSource", &Self::inputSource);
    keys.add("mediaType", &Self::mediaType);
    keys.add("builtIn", &Self::isBuiltIn);
    keys.add("localizedDisplayName", &Self::localizedDisplayName);
    keys.add("associatedAudioCaptureDeviceInputSourceItem", &Self::associatedAudioCaptureDeviceInputSourceItem,
             &Self::setAssociatedAudioCaptureDeviceInputSourceItem);
}

void TLCaptureDeviceInputSourceItem::setAssociatedAudioCaptureDeviceInputSourceItem(std::shared_ptr<Self> item) {
    assign("associatedAudioCaptureDeviceInputSourceItem", _associatedAudioItem, std::move(item));
}

std::string TLCaptureDeviceInputSourceItem::localizedDisplayName() const {
    if (!_captureDevice)
        return {};
    // Looked up again, since a source may have been renamed.
    const auto source = _inputSource ? _captureDevice->inputSourceWithID(_inputSource->inputSourceID) : std::nullopt;
    // If the source has gone from the device, or has no name, the device's name has to do.
    if (!source || source->localizedName.empty())
        return _captureDevice->localizedName();
    // For built-in audio the source's name is enough: "Line In". An external device is named as
    // well: "USB Box: Line In".
    if (_isBuiltIn && _captureDevice->hasMediaType(TLMediaTypeAudio))
        return source->localizedName;
    return PNFormat(TLLocalizedString("%@: %@"), _captureDevice->localizedName(), source->localizedName);
}

bool TLCaptureDeviceInputSourceItem::represents(const TLCaptureDevice* device,
                                                const std::optional<TLCaptureDeviceInputSource>& source) const {
    if (device != _captureDevice.get())
        return false;
    // Two sources are compared by identifier. If only one side has a source there is no match.
    return source && _inputSource ? source->inputSourceID == _inputSource->inputSourceID : !source && !_inputSource;
}

bool TLCaptureDeviceInputSourceItem::isEqual(const PNObject& other) const {
    const auto* item = dynamic_cast<const Self*>(&other);
    // The media type is left out, so the video and the audio item of one muxed device are equal.
    // Callers that must tell them apart compare it themselves.
    return item && represents(item->_captureDevice.get(), item->_inputSource);
}

// Built from the same two parts as isEqual, so equal items have equal hashes. A missing part
// counts as 0.
std::size_t TLCaptureDeviceInputSourceItem::hash() const {
    const std::hash<std::string> hashOf;
    return (_captureDevice ? hashOf(_captureDevice->uniqueID()) : 0) ^
           (_inputSource ? hashOf(_inputSource->inputSourceID) : 0);
}

std::string TLCaptureDeviceInputSourceItem::description() const {
    return PNFormat("%@ %@", Base::description(), localizedDisplayName());
}
