/*
 * Reads the sound's amplitudes through an extraction session and draws them as a filled outline,
 * tile by tile. A new controller with an asset starts a new session, whose notices arrive on the
 * extraction's thread and ask the main queue for a redraw. For a redraw, tileDrawerForLayer takes
 * a snapshot of the session, bounds and scale, and the drawing works from that copy without
 * touching the view.
 */
#include "telbrin/trim/TLAudioTrackView.h"

#include "platform/layers/LMTiledLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/media/assets/TLAsset.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/previews/TLAssetAudioExtractor.h"
#include "telbrin/previews/TLAudioAmplitudeExtractionSession.h"
#include "telbrin/utilities/TLDataPool.h"

#include <algorithm>

namespace {

using Session = TLAudioAmplitudeExtractionSession;

/// Between the loudest peak and the edge.
constexpr double headroom = 3;
/// A tile takes in a column or two of its neighbours, so that the outline runs through without a seam.
constexpr std::size_t extraColumns = 4;

/// The waveform as far as it is known at one moment. All tiles of one drawing share it, and so their scale.
struct Waveform {
    /// The context's clip, or the whole width a tile at a time when that is wider than a tile.
    void draw(DWContext& context) const;
    /// A tile's width of columns from `x` on, and a few more.
    void drawColumns(DWContext& context, double x) const;
    /// One for each column, a point wide, from `firstColumn` on. Answers how many columns have sound yet.
    std::size_t findPeaks(double firstColumn, std::span<float> peaks) const;

    // Shared ownership keeps the session and the pool alive while tiles are being drawn, even if
    // the view has moved on to another session.
    std::shared_ptr<Session> session;
    std::shared_ptr<TLDataPool> pool;
    double columnsPerTile;
    DWRect bounds;
    double bucketsPerPoint;
    /// The last bucket that is known waits for the next drawing.
    std::size_t drawnCount;
    double loudest;
};

std::size_t Waveform::findPeaks(double firstColumn, std::span<float> peaks) const {
    if (drawnCount == 0)
        return 0;
    const auto channels = session->amplitudeSamplesInRange({0, drawnCount});
    if (channels.empty())
        return 0;
    const auto buckets = TLAmplitudes(channels.front());
    for (std::size_t index = 0; index < peaks.size(); ++index) {
        const double column = firstColumn + static_cast<double>(index);
        // At 1.5 buckets per point, column 2 covers 3 to 4.5 and so takes buckets 3 and 4.
        // Rounding the end up still gives a column a bucket when there are fewer buckets than
        // points.
        const auto begin = PNSaturate<std::size_t>(column * bucketsPerPoint);
        const auto end = std::min(PNSaturate<std::size_t>(std::ceil((column + 1) * bucketsPerPoint)), buckets.size());
        // The known buckets end here, so the answer is the number of columns filled before this
        // one.
        if (begin >= end)
            return index;
        peaks[index] = *std::max_element(buckets.data() + begin, buckets.data() + end);
    }
    return peaks.size();
}

// A buffer of the pool holds the columns of one tile, so a wider clip is drawn in steps. Each step
// saves the state, because drawColumns moves and flips the context.
void Waveform::draw(DWContext& context) const {
    const DWRect clip = context.clipBoundingBox();
    if (clip.width() <= columnsPerTile)
        return drawColumns(context, clip.minX());
    for (double x = bounds.minX(); x < bounds.maxX(); x += columnsPerTile) {
        const auto saved = context.saveState();
        drawColumns(context, x);
    }
}

void Waveform::drawColumns(DWContext& context, double x) const {
    // Starts one column early, but not before the first. With bounds from 0 and 256 columns to a
    // tile, x = 256 gives columns 255 to 514, which fill a buffer of 260.
    const double firstColumn = std::fmax(std::floor(x - bounds.minX()) - 1, 0);
    TLPooledData buffer = pool->dataFromPool();
    std::span peaks(reinterpret_cast<float*>(buffer.mutableBytes().data()), buffer.length() / sizeof(float));
    peaks = peaks.first(findPeaks(firstColumn, peaks));

    DWPath path;
    double edge = bounds.minX() + firstColumn;
    path.moveTo({edge, 0});
    // A peak is drawn at the right edge of its column. In a view 60 high the loudest reaches 60 /
    // 2 - 3 = 27 points, and one half as loud 13.5.
    for (const float peak : peaks)
        path.lineTo({++edge, peak / loudest * (bounds.height() / 2 - headroom)});
    path.lineTo({edge, 0}).close();

    // The path has its base at 0, so with the origin moved to the middle, one path filled twice,
    // the second time flipped, gives both halves.
    context.translateBy(0, bounds.midY());
    context.fillPath(path, PNColor::whiteColor());
    context.scaleBy(1, -1);
    context.fillPath(path, PNColor::whiteColor());
}

} // namespace

void TLAudioTrackView::didConstruct() {
    Base::didConstruct();
    _centerLineLayer = PNMake<LMLayer>();
    _centerLineLayer->setBackgroundColor(PNColor::whiteColor());

    const auto waveformLayer = PNMake<LMTiledLayer>();
    waveformLayer->setBackgroundColor(PNColor::darkGrayColor());
    waveformLayer->setDelegate(PNWeak(this));
    waveformLayer->addSublayer(_centerLineLayer);
    setLayer(waveformLayer);
    setAlphaValue(0.55);

    // A buffer has to hold what drawColumns fills: 256 columns to a tile make 260 floats, or 1040
    // bytes.
    _columnsPerTile = std::ceil(waveformLayer->tileSize().width);
    const auto columnCount = PNSaturate<std::size_t>(_columnsPerTile) + extraColumns;
    _peakListPool = TLDataPool::make(0, columnCount * sizeof(float));
}

void TLAudioTrackView::playerControllerDidChange() {
    _sessionObservations.clear();
    _session = nullptr;
    layer()->setNeedsDisplay();
    const auto controller = playerController();
    const auto asset = controller ? controller->currentAsset() : nullptr;
    if (!asset)
        return;

    const auto rate = Session::numberOfAmplitudeSamplesPerSecondForPixelDisplayOfMediaWithDuration(asset->duration());
    // The total expected from the duration, not a count of what was read: 10 seconds at 100 a
    // second make 1000. followExtraction copies it, so it is set before.
    _bucketCount = std::round(asset->duration().seconds() * static_cast<double>(rate));
    _session = Session::make(PNMake<TLAssetAudioExtractor>(asset, 1), rate);
    if (_session)
        followExtraction();
}

bool TLAudioTrackView::isComplete() const {
    return !_session || _session->isExtractionFinished();
}

// Buckets come by the thousand, on the extraction's thread. The main thread hears of them a point at a time.
void TLAudioTrackView::followExtraction() {
    // The block is queued from another thread and may come up after the view has gone, hence
    // ifAlive.
    const std::function<void()> redraw = ifAlive([this] { layer()->setNeedsDisplay(); });
    auto& center = PNNotificationCenter::defaultCenter();
    _sessionObservations +=
        center.observe(TLAudioAmplitudeSamplesDidBecomeAvailableNotification, _session.get(),
                       [redraw, width = _sharedWidth, bucketCount = _bucketCount,
                        drawnFraction = 0.0](const PNNotification& note) mutable {
                           const auto range =
                               PNValueForKey(note.userInfo, TLAudioAmplitudeSamplesNewAvailableRangeKey).as<PNRange>();
                           const double fraction = static_cast<double>(range.end()) / bucketCount;
                           // At 500 points and 10000 buckets a point is 20 buckets, so the next
                           // redraw waits for more than 20 new ones. Before the first layout the
                           // width is 0 and none is asked for.
                           if ((fraction - drawnFraction) * *width > 1) {
                               drawnFraction = fraction;
                               PNQueue::main().async(redraw);
                           }
                       });
    // The last stretch may be narrower than a point, so the end asks for a redraw of its own.
    _sessionObservations +=
        center.observe(TLAudioAmplitudeExtractionSessionDidFinishExtractionNotification, _session.get(),
                       [redraw](const PNNotification&) { PNQueue::main().async(redraw); });
}

void TLAudioTrackView::layoutSublayersOfLayer(LMLayer& layer) {
    const DWRect bounds = layer.bounds();
    const double pixel = 1 / backingScaleFactor();
    const auto transaction = LMTransaction::withoutActions();
    // Two pixels thick, one on either side of the middle; at a scale of 2 that is one point.
    _centerLineLayer->setFrame({bounds.minX(), bounds.midY() - pixel, bounds.width(), 2 * pixel});
    *_sharedWidth = bounds.width();
    // The buckets per point follow from the width, so tiles drawn for another width no longer fit.
    layer.setNeedsDisplay();
}

std::function<void(DWContext&)> TLAudioTrackView::tileDrawerForLayer(LMLayer& layer) {
    if (!_session || layer.bounds().isEmpty())
        return nullptr;
    // The count is read before the maximum. A bucket that arrives in between may raise the maximum
    // but is not among those drawn, so it cannot stand out above the scale.
    const std::size_t availableCount = _session->availableAmplitudeSampleIndexes().length;
    const Waveform waveform{.session = _session,
                            .pool = _peakListPool,
                            .columnsPerTile = _columnsPerTile,
                            .bounds = layer.bounds(),
                            .bucketsPerPoint = _bucketCount / layer.bounds().width(),
                            .drawnCount = availableCount > 0 ? availableCount - 1 : 0,
                            .loudest = _session->maximumExtractedAmplitude()};
    // Peaks are divided by this value, so silence draws nothing. The negated test also catches a
    // NaN.
    if (!(waveform.loudest > 0))
        return nullptr;
    return [waveform](DWContext& context) { waveform.draw(context); };
}
