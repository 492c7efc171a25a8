#include "platform/media/assets/TLMetadata.h"

std::vector<TLMetadataItem> TLMetadataItem::metadataItemsFromArray(const std::vector<TLMetadataItem>& items,
                                                                   const PNValue& key, std::string_view keySpace) {
    std::vector<TLMetadataItem> matches;
    for (const TLMetadataItem& item : items)
        if (keySpace == TLMetadataKeySpaceCommon ? key == item.commonKey : item.keySpace == keySpace && item.key == key)
            matches.push_back(item);
    return matches;
}

std::string TLMetadataItem::stringValue() const {
    return value.isString() ? value.as<std::string>() : std::string();
}

PNData TLMetadataItem::dataValue() const {
    const PNData* data = value.boxed<PNData>();
    return data ? *data : PNData();
}
