/*
 * Judges whether thumbnails for an asset are cheap enough to make, takes from the cache those that
 * already fit, and turns the outcomes of the image generator into thumbnails. One tolerance
 * governs these steps: it decides which key frames need no further decoding, which cached pictures
 * match a requested time, and how far the time of a new thumbnail may lie from the request.
 */
#include "telbrin/previews/TLThumbnailGenerationRequest.h"

#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/runtime/PNNumbers.h"
#include "telbrin/previews/TLThumbnailCache.h"

#include <algorithm>

namespace {

constexpr double mostPixelsToDecode = 30e9;
/// With this many key frames for each time, decoding counts as free.
constexpr std::size_t ampleKeyFramesPerTime = 3;

bool takesExtendedAttributes(const std::string& path) {
    constexpr std::string_view probe = "test";
    // Writing the existing value back tests for write access and leaves the file's attribute as it
    // was.
    if (const auto existing = PNExtendedAttribute(path, probe))
        return PNSetExtendedAttribute(path, probe, *existing);
    if (!PNSetExtendedAttribute(path, probe, {1}))
        return false;
    PNRemoveExtendedAttribute(path, probe);
    return true;
}

/// In order, up to `limit` of them.
std::vector<double> keyFrameTimes(const TLAssetTrack& track, std::size_t limit) {
    std::vector<double> times;
    auto cursor = track.makeSampleCursorWithPresentationTimeStamp(KNTime::zero());
    // Without a cursor the loop is never entered, so the cursor is not dereferenced when it is
    // empty.
    for (bool hasSample = cursor.has_value(); hasSample && times.size() < limit;
         hasSample = cursor->stepInPresentationOrderByCount(1) == 1)
        if (cursor->currentSample().isKeyFrame)
            times.push_back(cursor->presentationTimeStamp().seconds());
    return times;
}

// Counts the frames to decode from `from` up to but not including `until`. Droppable frames are
// left out, since no other frame depends on them. The first sample is looked at even if `until` is
// not later.
int countNeededFrames(const TLAssetTrack& track, double from, double until) {
    auto cursor = track.makeSampleCursorWithPresentationTimeStamp(KNTime::fromSeconds(from));
    if (!cursor)
        return 0;
    int count = 0;
    do
        count += !cursor->currentSample().isDroppable;
    while (cursor->stepInPresentationOrderByCount(1) == 1 && cursor->presentationTimeStamp().seconds() < until);
    return count;
}

std::shared_ptr<PNImage> blackImage(DWSize size) {
    return PNImage::imageWithSize(
        size, false, [](DWContext& context, const DWRect& bounds) { context.fillRect(bounds, PNColor::blackColor()); });
}

} // namespace

bool TLThumbnailGenerationRequest::isEligible() const {
    if (!asset || !asset->URL().isFileURL() || !takesExtendedAttributes(asset->URL().path()))
        return false;
    const TLAssetTracks tracks = asset->tracksWithMediaType(TLMediaTypeVideo);
    if (tracks.empty() || !tracks.front()->canProvideSampleCursors())
        return false;
    const auto [width, height] = tracks.front()->displaySize();
    // At 1920 by 1080 a frame has 2,073,600 pixels, so up to 14,467 frames pass.
    return countFramesToDecode(*tracks.front()) * width * height <= mostPixelsToDecode;
}

double TLThumbnailGenerationRequest::countFramesToDecode(const TLAssetTrack& track) const {
    const std::size_t ampleCount = ampleKeyFramesPerTime * thumbnailTimes.size();
    const std::vector<double> keyFrames = keyFrameTimes(track, ampleCount);
    // Ten times need 30 key frames, wherever they lie, and the walk through the track stops there.
    // This test must precede the one for no key frames: with no times at all both counts are 0 and
    // the cost is 0.
    if (keyFrames.size() == ampleCount)
        return 0;
    // A cost this large puts any picture with an area over the limit.
    if (keyFrames.empty())
        return static_cast<double>(std::numeric_limits<std::uint64_t>::max());

    double count = 0;
    for (const double time : thumbnailTimes) {
        // The key frame wanted is the last one at or before the time. With key frames at 0, 4 and
        // 8 and a time of 5, `later` points to 8 and 4 is used; if the tolerance is 0.5, the
        // frames from 4 up to 5 are counted.
        const auto later = std::ranges::upper_bound(keyFrames, time);
        const double keyFrame = later == keyFrames.begin() ? 0 : *(later - 1);
        if (!isWithinTolerance(keyFrame, time))
            count += countNeededFrames(track, keyFrame, time);
    }
    return count;
}

bool TLThumbnailGenerationRequest::isWithinTolerance(double time, double requestedTime) const {
    return time >= requestedTime - tolerance && time <= requestedTime + tolerance;
}

// Needs an asset, which `isEligible` checks. `remainingTimes` is overwritten with the times that
// no cached thumbnail covers.
TLThumbnails TLThumbnailGenerationRequest::cachedThumbnails(std::vector<double>& remainingTimes) const {
    remainingTimes = thumbnailTimes;
    TLThumbnails matches;
    for (const auto& thumbnail : PNMake<TLThumbnailCache>()->loadCachedThumbnailsForAssetAtURL(asset->URL())) {
        for (const double time : thumbnailTimes) {
            // Generated thumbnails lie within the tolerance of a media time, so that is what they are compared to.
            if (isWithinTolerance(thumbnail->time(), KNTime::fromSeconds(time).seconds())) {
                // A thumbnail that fits several times is added once for each, and several that fit
                // one time are all added; erasing a time that is already gone does nothing.
                matches.push_back(thumbnail);
                std::erase(remainingTimes, time);
            }
        }
    }
    return matches;
}

std::shared_ptr<TLThumbnail>
TLThumbnailGenerationRequest::thumbnailFromOutcome(const TLAssetImageGenerator::Outcome& outcome) const {
    // Where the media has no picture, black stands in for it, so that the time still gets a
    // thumbnail. Other failures end in null.
    auto image = TLIsMediaError(outcome.error, TLMediaErrorCode::NoImageAtTime)
                     ? blackImage(size)
                     : PNImage::imageWithDWImage(outcome.image);
    if (!image)
        return nullptr;
    const double requested = outcome.requestedTime.seconds();
    // Keeps the time where `isWithinTolerance` will accept it when the thumbnail comes back from
    // the cache: with a request for 10 and a tolerance of 0.5, an actual time of 10.7 becomes
    // 10.5.
    return PNMake<TLThumbnail>(std::move(image),
                               PNClamp(outcome.actualTime.seconds(), requested - tolerance, requested + tolerance));
}
