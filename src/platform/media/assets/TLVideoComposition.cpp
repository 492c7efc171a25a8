#include "platform/media/assets/TLVideoComposition.h"

#include "platform/runtime/PNNumbers.h"

namespace {

DWAffineTransform between(const DWAffineTransform& from, const DWAffineTransform& to, double progress) {
    return {std::lerp(from.a, to.a, progress),   std::lerp(from.b, to.b, progress),
            std::lerp(from.c, to.c, progress),   std::lerp(from.d, to.d, progress),
            std::lerp(from.tx, to.tx, progress), std::lerp(from.ty, to.ty, progress)};
}

} // namespace

std::optional<DWAffineTransform> TLVideoComposition::transformForTrack(int trackID, const KNTime& time) const {
    for (const auto& [range, layers] : _instructions) {
        if (!range.contains(time))
            continue;
        const double progress = PNClamp((time - range.start).seconds() / range.duration.seconds(), 0, 1);
        for (const TLVideoCompositionLayerInstruction& layer : layers)
            if (layer.trackID == trackID)
                return between(layer.startTransform, layer.endTransform.value_or(layer.startTransform), progress);
    }
    return std::nullopt;
}
