#pragma once

#include "platform/runtime/PNObject.h"

class TLCaptureSession;

/// A recording quality that the user can choose. Immutable. Keys: "identifier", "localizedName", "sessionPreset".
class TLCaptureQualityItem : public PNObject {
    PN_OBJECT(TLCaptureQualityItem, PNObject);

public:
    /// `options` has the strings "identifier" and "localizedName" and, under `TLMediaTypeVideo` and
    /// `TLMediaTypeAudio`, a `PNDictionary` of the file output's settings for that media type.
    explicit TLCaptureQualityItem(PNDictionary options);
    TLCaptureQualityItem(std::string_view sessionPreset, std::string localizedName);

    /// Low, Medium and High.
    static std::vector<std::shared_ptr<TLCaptureQualityItem>> defaultItems();

    std::string identifier() const;
    std::string localizedName() const;
    /// Absent for an item made from options.
    const std::optional<std::string>& sessionPreset() const { return _sessionPreset; }

    /// False when the session cannot take the item's preset.
    bool applyToSession(TLCaptureSession& session) const;

private:
    static void declareKeys(PNKeys<Self>& keys);

    PNDictionary settingsForMediaType(std::string_view mediaType) const;

    std::string _localizedName;
    PNDictionary _options;
    std::optional<std::string> _sessionPreset;
};

using TLCaptureQualityItems = std::vector<std::shared_ptr<TLCaptureQualityItem>>;
