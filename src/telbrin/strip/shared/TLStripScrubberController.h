#pragma once

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNViewController.h"
#include "telbrin/playback/TLStripModel.h"
#include "telbrin/strip/shared/TLStripSlider.h"

class TLPlayerControllerTimeResolver;
class TLStripTrackViewController;

/// The setting, in the domain "telbrin", that holds the bundle identifier of the desktop's now-playing strip. In that
/// application, which is never the active one, the playhead moves all the same. Empty by default.
inline constexpr std::string_view TLNowPlayingStripBundleIdentifierKey = "TLNowPlayingStripBundleIdentifier";

/// Ties a strip slider, which is its view, to a playback model: the knob follows the playhead, touches scrub, and the
/// track is filled with *previews*, that is thumbnails or amplitude samples. It asks for those, and runs a timer for
/// the playhead, only while its view is on screen.
///
/// Keys: "playerController", "hasRoundedCorners", "scrubPlayerLayer", "timeResolver". Main thread; the model may
/// deliver previews on any.
class TLStripScrubberController : public PNViewController {
    PN_OBJECT(TLStripScrubberController, PNViewController);

public:
    /// It adopts the scrubber and track protocols of the controller's generation too.
    const std::shared_ptr<TLTimeControlling>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLTimeControlling> model);
    /// Rounds the right end of the track.
    bool hasRoundedCorners() const { return _hasRoundedCorners; }
    void setHasRoundedCorners(bool rounded) { assign("hasRoundedCorners", _hasRoundedCorners, rounded); }
    /// For the video in the expanded knob.
    const std::shared_ptr<TLPlayerLayer>& scrubPlayerLayer() const { return _scrubPlayerLayer; }
    void setScrubPlayerLayer(std::shared_ptr<TLPlayerLayer> layer);
    /// Null while the playhead is not being updated.
    const std::shared_ptr<TLPlayerControllerTimeResolver>& timeResolver() const { return _timeResolver; }
    void setTimeResolver(std::shared_ptr<TLPlayerControllerTimeResolver> resolver);

    /// The view.
    std::shared_ptr<TLStripSlider> scrubber() { return std::static_pointer_cast<TLStripSlider>(view()); }
    /// Clears the track and asks for its previews again, whether or not anything has changed.
    void reloadThumbailsOrAudioAmplitudeSamples();

protected:
    static constexpr DWSize thumbnailSize{138, 138};

    /// What a request for previews is made for. With a NaN in it, it equals no other.
    struct Request {
        bool operator==(const Request&) const = default;

        bool isForAudio = false;
        std::int64_t count = 0;
        double duration = PNNaN;
        double minTime = PNNaN;
        double maxTime = PNNaN;
    };

    void didConstruct() override;
    void loadView() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

    /// Null without a model.
    template <class Protocol>
    std::shared_ptr<Protocol> modelAs() const {
        return std::dynamic_pointer_cast<Protocol>(_playerController);
    }

    /// Null until the view is loaded.
    const std::shared_ptr<TLStripTrackViewController>& trackViewController() const { return _trackViewController; }
    void reloadPreviewsIfNeeded();
    /// Makes the playhead move in steps of one point of that width.
    void setPlayheadResolution(double width);

    /// Wraps the handler of the request that is being made. The wrapper may be called on any thread; the handler runs
    /// on the main queue, unless the request has been cancelled or the controller is gone by then.
    template <class Handler>
    auto whileRequested(Handler handler) {
        const auto deliver = ifAlive([this, handler, serial = _requestSerial](const auto&... results) {
            if (serial == _requestSerial)
                handler(results...);
        });
        return [deliver](const auto&... results) {
            PNQueue::main().async([deliver = deliver, results...]() mutable { deliver(results...); });
        };
    }

    // What the generations do differently. Requests are made and cancelled only while there is a model.

    virtual std::shared_ptr<TLStripSlider> makeSlider() = 0;
    virtual std::shared_ptr<TLStripTrackViewController> makeTrackViewController() = 0;
    /// Whether the track needs no new request after one for the same content was cancelled.
    virtual bool keepsPreviewsOfCancelledRequest() = 0;
    virtual void removeThumbnails() = 0;
    virtual void requestThumbnails(const Request& request) = 0;
    virtual void requestAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) = 0;
    virtual void cancelGeneration() = 0;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void observeApplication();
    void startOrStopUpdatingPlayhead(bool applicationIsActive);
    Request currentRequest();
    void cancelRequest();

    std::shared_ptr<TLTimeControlling> _playerController;
    bool _hasRoundedCorners = false;
    std::shared_ptr<TLPlayerLayer> _scrubPlayerLayer;
    std::shared_ptr<TLPlayerControllerTimeResolver> _timeResolver;
    std::shared_ptr<TLStripTrackViewController> _trackViewController;
    bool _isVisible = false;
    bool _isChangingModel = false;

    /// The last one that the model was sent.
    Request _request;
    bool _isRequestCancelled = true;
    std::uint64_t _requestSerial = 0;
    PNObservations _observations;
};
