#pragma once

#include "platform/runtime/PNTimer.h"
#include "telbrin/trim/TLTrackView.h"
#include "telbrin/trim/TLVideoTrackStrip.h"
#include "telbrin/trim/TLVideoTrackThumbnailManager.h"

class TLAsset;
class TLAssetImageGenerator;
class TLPlayerControllerTimeResolver;
class TLPlayerLayer;

/// A row of thumbnails of the video, which are made in the background and follow the trim view's zoom. The slot in
/// which the current time lies shows the live picture. Main thread.
class TLVideoTrackView final : public TLTrackView {
    PN_OBJECT(TLVideoTrackView, TLTrackView);

public:
    /// The layer for the live picture, or null. The view takes it from wherever it is.
    void setTrimThumbnailPlayerLayer(std::shared_ptr<TLPlayerLayer> layer);

    TLVideoTrackStrip strip() const;
    /// The layers of the thumbnails on show, from back to front.
    const std::vector<std::shared_ptr<LMLayer>>& thumbnailLayers() const;

    bool isComplete() const override { return !_needsThumbnails && !_resizeTimer.isValid() && _outstandingCount == 0; }
    double allowedScrollAmount() const override;
    void startThumbnailGenerationWithZoomInfo(const TLTrimViewZoomInfo& info) override;
    void zoomWithInfo(const TLTrimViewZoomInfo& info) override;

    void setFrameSize(DWSize size) override;

private:
    void didConstruct() override;
    void playerControllerDidChange() override;
    void viewDidEndLiveResize() override { setNeedsThumbnails(); }
    void viewDidChangeBackingProperties() override;
    void layout() override;

    void setNeedsThumbnails();
    void cancelThumbnailGeneration();
    void layOutThumbnails(const TLVideoTrackStrip& strip);
    void placeLiveLayer();
    bool showsLiveLayer() const;

    TLTrimViewZoomInfo _zoomInfo;
    std::shared_ptr<TLPlayerControllerTimeResolver> _timeResolver;
    std::shared_ptr<LMLayer> _rowLayer;
    std::shared_ptr<TLPlayerLayer> _liveLayer;

    /// What the thumbnails are of. They outlast a moment without a controller, such as a move to another window.
    std::weak_ptr<TLAsset> _asset;
    TLVideoTrackThumbnailManager _thumbnails;
    std::shared_ptr<TLAssetImageGenerator> _imageGenerator;
    bool _needsThumbnails = true;
    /// Tells the answers to the last request from those to earlier ones.
    std::uint64_t _requestCount = 0;
    std::size_t _outstandingCount = 0;
    PNTimer _resizeTimer;
    PNObservation _timeObservation;
};
