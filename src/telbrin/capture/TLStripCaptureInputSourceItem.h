#pragma once

#include "platform/runtime/PNObject.h"

/// A camera, a microphone, a screen, or recording without sound, as the control strip lists it. Main thread.
///
/// A model makes its items afresh for every answer. Two are equal when their classes, titles and flags are and, if
/// the first stands for an object, those objects are too. One without a title equals nothing.
class TLStripCaptureInputSourceItem : public PNObject {
    PN_OBJECT(TLStripCaptureInputSourceItem, PNObject);

public:
    explicit TLStripCaptureInputSourceItem(std::optional<std::string> title = "", bool isBuiltIn = false,
                                           bool isNoAudioItem = false, bool isEnabled = true)
        : _title(std::move(title)), _isBuiltIn(isBuiltIn), _isNoAudioItem(isNoAudioItem), _isEnabled(isEnabled) {}

    const std::optional<std::string>& title() const { return _title; }
    bool isBuiltIn() const { return _isBuiltIn; }
    bool isNoAudioItem() const { return _isNoAudioItem; }
    bool isEnabled() const { return _isEnabled; }
    /// The model's own object for the source.
    const std::shared_ptr<PNObject>& representedObject() const { return _representedObject; }
    void setRepresentedObject(std::shared_ptr<PNObject> object) { _representedObject = std::move(object); }

    bool isEqual(const PNObject& other) const override;
    std::size_t hash() const;

private:
    const std::optional<std::string> _title;
    const bool _isBuiltIn;
    const bool _isNoAudioItem;
    const bool _isEnabled;
    std::shared_ptr<PNObject> _representedObject;
};

class TLKeyrailCaptureInputSourceItem : public TLStripCaptureInputSourceItem {
    PN_OBJECT(TLKeyrailCaptureInputSourceItem, TLStripCaptureInputSourceItem);

public:
    using TLStripCaptureInputSourceItem::TLStripCaptureInputSourceItem;
};

class TLKeybandCaptureInputSourceItem : public TLStripCaptureInputSourceItem {
    PN_OBJECT(TLKeybandCaptureInputSourceItem, TLStripCaptureInputSourceItem);

public:
    using TLStripCaptureInputSourceItem::TLStripCaptureInputSourceItem;
};

using TLStripSource = std::shared_ptr<TLStripCaptureInputSourceItem>;
using TLKeyrailSource = std::shared_ptr<TLKeyrailCaptureInputSourceItem>;
using TLKeybandSource = std::shared_ptr<TLKeybandCaptureInputSourceItem>;
