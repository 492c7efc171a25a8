/*
 * Works out picture sizes and picks the stream to play by default.
 */
#include "platform/media/private/MediaInfo.h"

#include <cmath>

DWSize StreamInfo::naturalSize() const {
    // A picture 1440 wide with a pixel aspect of 4/3 becomes 1920 wide; the height stays.
    return {std::round(parameters->width * pixelAspect), static_cast<double>(parameters->height)};
}

DWSize StreamInfo::displaySize() const {
    const DWSize size = naturalSize();
    return quarterTurns % 2 ? DWSize{size.height, size.width} : size;
}

std::shared_ptr<const StreamInfo> MediaInfo::defaultStream(AVMediaType type) const {
    const auto rank = [](const StreamInfo& stream) {
        const bool canDecode = avcodec_find_decoder(stream.parameters->codec_id);
        // A decodable stream without the default flag scores 2 and beats an undecodable one with
        // it, at 1. On a tie the earlier stream stays.
        return 2 * canDecode + ((stream.disposition & AV_DISPOSITION_DEFAULT) != 0);
    };
    std::shared_ptr<const StreamInfo> best;
    for (const auto& stream : streams)
        if (stream->type() == type && (!best || rank(*stream) > rank(*best)))
            best = stream;
    return best;
}
