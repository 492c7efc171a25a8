#pragma once

#include "platform/media/capture/TLCaptureDevice.h"

/// A camera or a microphone that the user can choose, or one input source of it. Items are made afresh for every
/// list: compare them with `isEqual`. Main thread.
class TLCaptureDeviceInputSourceItem : public PNObject {
    PN_OBJECT(TLCaptureDeviceInputSourceItem, PNObject);

public:
    /// `mediaType` is that of the list that the item belongs to: `TLMediaTypeVideo` or `TLMediaTypeAudio`.
    TLCaptureDeviceInputSourceItem(std::shared_ptr<TLCaptureDevice> device,
                                   std::optional<TLCaptureDeviceInputSource> inputSource, std::string_view mediaType,
                                   bool isBuiltIn);

    const std::shared_ptr<TLCaptureDevice>& captureDevice() const { return _captureDevice; }
    const std::optional<TLCaptureDeviceInputSource>& inputSource() const { return _inputSource; }
    const std::string& mediaType() const { return _mediaType; }
    bool isBuiltIn() const { return _isBuiltIn; }
    std::string localizedDisplayName() const;

    /// Of a video item: the audio item that goes with it, or null.
    const std::shared_ptr<Self>& associatedAudioCaptureDeviceInputSourceItem() const { return _associatedAudioItem; }
    void setAssociatedAudioCaptureDeviceInputSourceItem(std::shared_ptr<Self> item);

    /// Whether the item stands for that device object and, by identifier, that source.
    bool represents(const TLCaptureDevice* device, const std::optional<TLCaptureDeviceInputSource>& source) const;
    bool isEqual(const PNObject& other) const override;
    std::size_t hash() const;
    std::string description() const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool _isBuiltIn;
    std::shared_ptr<TLCaptureDevice> _captureDevice;
    std::optional<TLCaptureDeviceInputSource> _inputSource;
    std::string _mediaType;
    std::shared_ptr<Self> _associatedAudioItem;
};

using TLCaptureDeviceInputSourceItems = std::vector<std::shared_ptr<TLCaptureDeviceInputSourceItem>>;
