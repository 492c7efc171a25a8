/*
 * Shows a row of thumbnails in one layer and the live picture in another above it. Changes of
 * asset, size or scale set a flag, and the next layout registers the row's times, asks the
 * generator for the pictures still waited for, and places the layers. Answers pass through the
 * main queue into the thumbnail cache and ask for another layout. A request number, raised with
 * each cancellation, keeps late answers out. zoomWithInfo only moves tiles, so a new row also
 * needs startThumbnailGenerationWithZoomInfo.
 */
#include "telbrin/trim/TLVideoTrackView.h"

#include "platform/graphics/DWImage.h"
#include "platform/layers/LMTransaction.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/media/playback/TLPlayerItem.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/media/reading/TLAssetImageGenerator.h"
#include "platform/runtime/PNException.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"

#include <algorithm>

namespace {

/// In points.
constexpr double largestImageSide = 128;
constexpr double resizePause = 0.1;

// A composition's render size wins over the tracks. Without one, the first enabled video track
// decides, and with none the empty size makes strip() empty.
DWSize naturalSize(const TLPlayerItem& item) {
    if (item.videoComposition())
        return item.videoComposition()->renderSize();
    for (const auto& track : item.asset()->tracksWithMediaType(TLMediaTypeVideo))
        if (track->isEnabled())
            return track->displaySize();
    return {};
}

} // namespace

void TLVideoTrackView::didConstruct() {
    Base::didConstruct();
    _rowLayer = PNMake<LMLayer>();
    layer()->addSublayer(_rowLayer);

    _timeResolver = PNMake<TLPlayerControllerTimeResolver>();
    _timeResolver->setResolution(PNNaN);
    _timeResolver->bind("playerController", *this, "playerController");
    _timeObservation = observe(*_timeResolver, "currentTime", [this] { placeLiveLayer(); });
}

void TLVideoTrackView::playerControllerDidChange() {
    // Must come before the generator is dropped, since it is reached through _imageGenerator.
    cancelThumbnailGeneration();
    _imageGenerator = nullptr;
    const auto controller = playerController();
    const auto asset = controller ? controller->currentAsset() : nullptr;
    if (!asset)
        return;

    // Compares the previous asset while storing the new one. A previous asset that has died locks
    // to null and so counts as different. The return above leaves _asset alone, so getting the
    // same asset back keeps the pictures.
    if (std::exchange(_asset, asset).lock() != asset) {
        _thumbnails.removeAllThumbnails();
        _rowLayer->setSublayers({});
    }
    _imageGenerator = PNMake<TLAssetImageGenerator>(asset);
    _imageGenerator->setAppliesPreferredTrackTransform(true);
    _imageGenerator->setVideoComposition(controller->currentItem()->videoComposition());
    setNeedsThumbnails();
}

TLVideoTrackStrip TLVideoTrackView::strip() const {
    const auto controller = playerController();
    if (!controller || !controller->currentAsset())
        return {};
    const DWSize size = naturalSize(*controller->currentItem());
    if (size.isEmpty())
        return {};
    return {.duration = controller->currentAsset()->duration().seconds(),
            .width = bounds().width(),
            .thumbnailWidth = std::ceil(size.width * bounds().height() / size.height)};
}

const LMLayer::Layers& TLVideoTrackView::thumbnailLayers() const {
    return _rowLayer->sublayers();
}

// Zooming and resizing

double TLVideoTrackView::allowedScrollAmount() const {
    const TLVideoTrackStrip strip = this->strip();
    // A scroll of this amount moves the row by one slot. With 60 seconds, a width of 600,
    // thumbnails of 50 and zoom 2 it is 60 * 50 / 600 / 2 = 2.5 seconds.
    return strip.isEmpty() ? 0 : strip.slotDuration(_zoomInfo.toZoomFactor);
}

void TLVideoTrackView::zoomWithInfo(const TLTrimViewZoomInfo& info) {
    if (!PNParameterAssert(info.toZoomFactor != 0, "zoomInfo.toZoomFactor != 0"))
        return;
    _zoomInfo = info;
    _timeResolver->setResolution(bounds().width() * info.toZoomFactor);
    setNeedsLayout();
}

// Until a resize is over, the slots borrow the pictures that there are.
void TLVideoTrackView::setFrameSize(DWSize size) {
    if (size == frame().size)
        return;
    Base::setFrameSize(size);
    setNeedsLayout();
    if (size.width > 0)
        _timeResolver->setResolution(size.width * _zoomInfo.toZoomFactor);
    // In a live resize without updates no timer starts, and viewDidEndLiveResize asks for the
    // pictures instead.
    if (updatesDuringLiveResize() || !inLiveResize())
        _resizeTimer = PNTimer::after(resizePause, ifAlive([this] { setNeedsThumbnails(); }), PNRunLoopMode::Common);
}

void TLVideoTrackView::viewDidChangeBackingProperties() {
    // The pictures were sized for the old backing scale. Finished ones are not requested again, so
    // they have to go.
    _thumbnails.removeAllThumbnails();
    setNeedsThumbnails();
}

// Making thumbnails

void TLVideoTrackView::setNeedsThumbnails() {
    _needsThumbnails = true;
    setNeedsLayout();
}

void TLVideoTrackView::cancelThumbnailGeneration() {
    if (_imageGenerator)
        _imageGenerator->cancelAllImageGeneration();
    // Answers may already be queued on the main queue, and the new number makes them be ignored.
    ++_requestCount;
    _outstandingCount = 0;
}

void TLVideoTrackView::startThumbnailGenerationWithZoomInfo(const TLTrimViewZoomInfo& info) {
    const TLVideoTrackStrip strip = this->strip();
    // _needsThumbnails stays as it is here, so when layout has found it set, a later layout tries
    // again.
    if (strip.isEmpty() || !_imageGenerator)
        return;
    cancelThumbnailGeneration();
    _resizeTimer.invalidate();
    _needsThumbnails = false;

    const auto rowTimes = strip.times(info.toZoomFactor, info.toOffset);
    for (std::size_t index = 0; index < rowTimes.size(); ++index)
        _thumbnails.addThumbnailWithTime(rowTimes[index], index, PNSaturate<std::size_t>(info.toZoomFactor));
    // Also those of earlier rows whose pictures were called off.
    const auto requested = std::make_shared<std::vector<std::pair<KNTime, double>>>();
    // Answers carry the KNTime, while the cache is asked in seconds, so both are kept as pairs.
    // They are shared because answers can arrive after this function has returned.
    for (const double seconds : _thumbnails.timesOfThumbnailsWithPlaceholderImage())
        requested->emplace_back(KNTime::fromSeconds(seconds), seconds);
    std::vector<KNTime> times;
    for (const auto& [time, seconds] : *requested)
        times.push_back(time);
    _outstandingCount = times.size();

    // Over the whole film a key frame is near enough. Zoomed in, a picture may be off by one point.
    const KNTime tolerance = info.toZoomFactor > 1
                                 ? KNTime::fromSeconds(strip.duration / strip.width / info.toZoomFactor)
                                 : KNTime::positiveInfinity();
    const double side = largestImageSide * backingScaleFactor();
    _imageGenerator->setMaximumSize({side, side});
    _imageGenerator->setRequestedTimeToleranceBefore(tolerance);
    _imageGenerator->setRequestedTimeToleranceAfter(tolerance);

    const auto receive =
        ifAlive([this, request = _requestCount, requested](const TLAssetImageGenerator::Outcome& outcome) {
            // Has to precede the decrement, or an answer to an earlier request would lower the
            // count of the current one, which at 0 would wrap round.
            if (request != _requestCount)
                return;
            --_outstandingCount;
            const auto match =
                std::ranges::find(*requested, outcome.requestedTime, [](const auto& pair) { return pair.first; });
            // A failed answer still counts as received. Its thumbnail stays a placeholder and is
            // asked for again with the next request.
            if (outcome.image && match != requested->end())
                _thumbnails.setImage(outcome.image, match->second);
            setNeedsLayout();
        });
    _imageGenerator->generateImagesAsynchronouslyForTimes(std::move(times), [receive](const auto& outcome) {
        PNQueue::main().async([receive = receive, outcome]() mutable { receive(outcome); });
    });
}

// Layout

void TLVideoTrackView::layout() {
    Base::layout();
    const TLVideoTrackStrip strip = this->strip();
    if (strip.isEmpty())
        return;
    // Comes before the tiles are placed, since a time not yet registered gets no tile.
    if (_needsThumbnails)
        startThumbnailGenerationWithZoomInfo(_zoomInfo);
    layOutThumbnails(strip);
    placeLiveLayer();
}

void TLVideoTrackView::layOutThumbnails(const TLVideoTrackStrip& strip) {
    const auto transaction = LMTransaction::withoutActions();
    const auto tiles = strip.tiles(_zoomInfo, playerController()->currentTime(),
                                   [this](double time) -> std::optional<TLVideoTrackStrip::Origin> {
                                       const auto thumbnail = _thumbnails.thumbnailWithTime(time);
                                       if (!thumbnail)
                                           return std::nullopt;
                                       return TLVideoTrackStrip::Origin{thumbnail->index(), thumbnail->zoomFactor()};
                                   });
    // Removing the layer shrinks the list that back() refers into, so the layer is held until the
    // call is over.
    while (thumbnailLayers().size() > tiles.size())
        PNRetain(thumbnailLayers().back().get())->removeFromSuperlayer();
    while (thumbnailLayers().size() < tiles.size())
        _rowLayer->addSublayer(PNMake<LMLayer>());

    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const auto& [time, x, width] = tiles[index];
        LMLayer& layer = *thumbnailLayers()[index];
        layer.setFrame(backingAlignedRect({x, 0, width, bounds().height()}, PNAlignmentOptions::AllEdgesNearest));
        const auto thumbnail = _thumbnails.thumbnailWithTime(time);
        // Layers are reused by position, so null must be set too, to clear the picture of an
        // earlier tile.
        layer.setContents(thumbnail ? thumbnail->image() : nullptr);
    }
}

// The live picture

// A newer view may have taken the layer, while this one fades out.
bool TLVideoTrackView::showsLiveLayer() const {
    return _liveLayer && _liveLayer->superlayer() == layer().get();
}

void TLVideoTrackView::setTrimThumbnailPlayerLayer(std::shared_ptr<TLPlayerLayer> liveLayer) {
    if (liveLayer == _liveLayer)
        return;
    // Removing it unchecked would pull it out of a newer view that has taken it.
    if (showsLiveLayer())
        _liveLayer->removeFromSuperlayer();
    _liveLayer = std::move(liveLayer);
    if (!_liveLayer)
        return;

    const auto transaction = LMTransaction::withoutActions();
    _liveLayer->setBackgroundColor(PNColor::blackColor());
    _liveLayer->setVideoGravity(TLLayerVideoGravityResize);
    layer()->addSublayer(_liveLayer);
    placeLiveLayer();
}

void TLVideoTrackView::placeLiveLayer() {
    if (!showsLiveLayer())
        return;
    const TLVideoTrackStrip strip = this->strip();
    // NaN stands for having no usable strip, and spares the call on a controller that may be null.
    const double time = strip.isEmpty() ? PNNaN : playerController()->currentTime();
    const auto transaction = LMTransaction::withoutActions();
    // slotOfTime counts from the target offset, which the thumbnails reach only when the scroll
    // ends.
    _liveLayer->setHidden(std::isnan(time) || _zoomInfo.isScrolling());
    // With offset 10, slots of 2.5 seconds and thumbnails of 50, time 18 gives floor(3.2) = 3 and
    // x = 150.
    if (!_liveLayer->isHidden())
        _liveLayer->setFrame(
            {strip.slotOfTime(time, _zoomInfo) * strip.thumbnailWidth, 0, strip.thumbnailWidth, bounds().height()});
}
