#pragma once

#include "platform/runtime/PNCoder.h"
#include "platform/toolkit/PNViewController.h"
#include "telbrin/trim/TLTrimViewZoomInfo.h"

class TLPlayerController;
class TLPlayerLayer;
class TLTrackView;

/// One track of a trim view. It shows the preview that suits its controller's content: thumbnails of the video, else
/// the waveform of the sound. Content with neither leaves the preview as it is.
///
/// Each getter with a setter is a key. An archive holds none of them. Main thread.
class TLTrackViewController : public PNViewController, public PNCoding {
    PN_OBJECT(TLTrackViewController, PNViewController);

public:
    /// Held weakly.
    std::shared_ptr<TLPlayerController> playerController() const { return _playerController.lock(); }
    void setPlayerController(const std::shared_ptr<TLPlayerController>& controller);
    /// Whether content with both video and sound shows the waveform.
    bool showsAlternateMediaTrackPreview() const { return _showsAlternateMediaTrackPreview; }
    void setShowsAlternateMediaTrackPreview(bool shows);
    /// A layer on the controller's player, which takes the place of the thumbnail at the current time.
    const std::shared_ptr<TLPlayerLayer>& trimThumbnailPlayerLayer() const { return _trimThumbnailPlayerLayer; }
    void setTrimThumbnailPlayerLayer(std::shared_ptr<TLPlayerLayer> layer);
    bool updatesDuringLiveResize() const { return _updatesDuringLiveResize; }
    void setUpdatesDuringLiveResize(bool updates);

    /// Null until the view is loaded and there is something to show.
    const std::shared_ptr<TLTrackView>& trackView() const { return _trackView; }
    bool showsAudioTrackPreview() const;

    // Passed on to the track view
    double allowedScrollAmount() const;
    void startThumbnailGenerationWithZoomInfo(const TLTrimViewZoomInfo& info);
    void zoomWithInfo(const TLTrimViewZoomInfo& info);

    void encodeWithCoder(PNCoder&) override {}
    void decodeWithCoder(PNCoder&) override {}

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    void updateTrackView();
    template <class View>
    void showTrackView();

    std::weak_ptr<TLPlayerController> _playerController;
    std::shared_ptr<TLPlayerLayer> _trimThumbnailPlayerLayer;
    bool _showsAlternateMediaTrackPreview = false;
    bool _updatesDuringLiveResize = false;
    std::shared_ptr<TLTrackView> _trackView;
    PNObservations _observations;
};
