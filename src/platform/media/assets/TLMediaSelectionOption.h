#pragma once

#include "platform/media/assets/TLMediaType.h"
#include "platform/runtime/PNObject.h"

/// One of an asset's alternative sound tracks or subtitles. Immutable; any thread.
class TLMediaSelectionOption : public PNObject {
    PN_OBJECT(TLMediaSelectionOption, PNObject);

public:
    struct Properties {
        std::string mediaType;
        std::string displayName;
        /// Such as "en" or "pt-BR"; empty when the language is not known.
        std::string extendedLanguageTag;
        std::vector<std::string_view> characteristics;
        /// Four-character codes of its codecs.
        std::vector<std::uint32_t> mediaSubTypes;
        bool isPlayable = true;
        int trackID = 0;
    };

    TLMediaSelectionOption();
    explicit TLMediaSelectionOption(Properties properties);

    const std::string& mediaType() const { return _properties.mediaType; }
    const std::string& displayName() const { return _properties.displayName; }
    const std::string& extendedLanguageTag() const { return _properties.extendedLanguageTag; }
    const std::vector<std::uint32_t>& mediaSubTypes() const { return _properties.mediaSubTypes; }
    bool hasMediaCharacteristic(std::string_view characteristic) const;
    bool isPlayable() const { return _properties.isPlayable; }
    /// The track that plays while this option is selected.
    int trackID() const { return _properties.trackID; }

    std::string description() const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    Properties _properties;
};

using TLMediaSelectionOptions = std::vector<std::shared_ptr<TLMediaSelectionOption>>;
