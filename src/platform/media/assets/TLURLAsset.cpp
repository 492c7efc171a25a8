#include "platform/media/assets/TLURLAsset.h"

#include "platform/runtime/PNFormat.h"

void TLURLAsset::declareKeys(PNKeys<Self>& keys) {
    keys.add("URL", &Self::URL);
}

std::string TLURLAsset::description() const {
    return PNFormat("<%@: %p, URL = %@>", className(), this, _url.description());
}
