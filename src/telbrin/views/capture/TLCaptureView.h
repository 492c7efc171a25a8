#pragma once

#include "platform/media/playback/TLVideoGravity.h"
#include "platform/runtime/PNException.h"
#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/controls/capture/TLCaptureControlsHost.h"
#include "telbrin/controls/container/TLControlsVisibility.h"
#include "telbrin/views/shared/TLControlsHostView.h"

class TLCaptureControlsViewController;
class TLCaptureVideoPreviewLayer;
class TLCaptureView;

/// Any other value shows no controls.
enum class TLCaptureViewControlsStyle : std::int64_t { Inline = 0, Floating = 1, InlineDeviceSelection = 2 };

inline constexpr std::string_view TLFloatingCaptureControlsMarginCoderKey = "TLFloatingCaptureControlsMargin";
inline constexpr std::string_view TLUsesDefaultSessionCoderKey = "TLUsesDefaultSession";
inline constexpr std::string_view TLShowsControlPaneCoderKey = "TLShowsControlPane";

class TLCaptureViewDelegate {
public:
    /// The user wants to record: start `fileOutput`, at a place of your choosing. What this throws is logged and goes
    /// no further.
    virtual void captureViewStartRecordingToFileOutput(TLCaptureView&, TLCaptureFileOutput& /*fileOutput*/) {}

protected:
    ~TLCaptureViewDelegate() = default;
};

/// Shows what a camera sees, with controls for choosing devices and for recording:
///
///     const auto view = PNMake<TLCaptureView>();
///     view->setDelegate(recorder);
///     window->setContentView(view);
///
/// Unless it is given a session, it starts a *default session* with the default camera and microphone when it first
/// enters a window, and stops that when it leaves. From back to front it has the picture, a placeholder for a missing
/// device, a wheel for a session that is not running, and the controls.
///
/// Each getter is an observable key, named without its "is". Main thread.
class TLCaptureView : public TLControlsHostView,
                      public TLCaptureControlsHost,
                      public TLCaptureControllerDelegate,
                      private TLControlsVisibilityDelegate {
    PN_OBJECT(TLCaptureView, TLControlsHostView);

public:
    explicit TLCaptureView(const DWRect& frame = {});
    ~TLCaptureView() override;

    /// Held weakly. Without one, nothing can be recorded.
    std::shared_ptr<TLCaptureViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLCaptureViewDelegate> delegate);
    /// Never null, and the same for the view's whole life.
    const std::shared_ptr<TLCaptureController>& captureController() const { return _captureController; }

    // The session

    /// Both build and start the default session at once, if there is no session yet.
    std::shared_ptr<TLCaptureSession> session() const { return _captureController->session(); }
    std::shared_ptr<TLCaptureFileOutput> fileOutput() const { return _captureController->fileOutput(); }
    /// It is for the host to start and stop its session. One that is not null needs at least one of the previews.
    void setSession(std::shared_ptr<TLCaptureSession> session, bool showVideoPreview, bool showAudioPreview);

    /// Null while no such device is in the session.
    std::shared_ptr<TLCaptureDevice> videoDevice() const;
    std::shared_ptr<TLCaptureDevice> audioDevice() const;

    /// Replaces the qualities of the menu, each by the options of a `TLCaptureQualityItem`.
    void setCompressionOptions(const std::vector<PNDictionary>& options);
    std::optional<std::string> selectedCompressionOptionsIdentifier() const;
    /// Nothing selects the first quality. An unknown identifier changes nothing.
    void setSelectedCompressionOptionsIdentifier(const std::optional<std::string>& identifier);

    /// The host sets this while it works on a recorded file. The controls then show a wheel.
    bool isFinishingRecording() const { return _captureController->isFinishingRecording(); }
    void setFinishingRecording(bool isFinishing) {
        if (PNAssertMainThread())
            _captureController->setFinishingRecording(isFinishing);
    }

    // The picture

    /// `TLLayerVideoGravityResizeAspect` at first.
    std::string videoGravity() const;
    void setVideoGravity(std::string_view gravity);
    /// Whether a picture of the camera has arrived.
    bool isReadyForDisplay() const;

    // The controls

    TLCaptureViewControlsStyle controlsStyle() const { return _controlsStyle; }
    void setControlsStyle(TLCaptureViewControlsStyle style);
    /// Null before the view has first entered a window.
    const std::shared_ptr<TLCaptureControlsViewController>& captureControlsViewController() const { return _controls; }
    /// Detaches the former set and attaches this one. It is a change of style that puts a set on screen.
    void setCaptureControlsViewController(std::shared_ptr<TLCaptureControlsViewController> controls);
    /// The room that the floating controls leave at the view's edges, beyond their own 8 points. The sum may not
    /// be negative.
    TLMargin floatingCaptureControlsMargin() const override { return _floatingMargin; }
    void setFloatingCaptureControlsMargin(const TLMargin& margin);

    bool showsControlsPane() const override { return _visibility->showsControlsPane(); }
    /// Whether the host had better take its own overlays off the picture.
    bool prefersUnobscuredContent() const { return !showsControlsPane(); }
    /// The host's views over which the pointer keeps the controls on screen, as it does over the controls.
    const Views& noHideAreaViews() const { return _noHideAreaViews; }
    void setNoHideAreaViews(Views views) {
        if (PNAssertMainThread())
            assign("noHideAreaViews", _noHideAreaViews, std::move(views));
    }
    void showControlsForAuxiliaryControl() override { _visibility->showControlsIfNeeded(); }
    void hideControlsForAuxiliaryControl() override { _visibility->hideControlsForAuxiliaryControl(); }

    void captureControllerStartRecordingToFileOutput(TLCaptureController& controller,
                                                     TLCaptureFileOutput& fileOutput) override;
    void setFrameSize(DWSize size) override;
    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

protected:
    void didConstruct() override;
    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidMoveToWindow() override;

    std::shared_ptr<TLControlsViewController> currentControlsViewController() const override;
    std::shared_ptr<PNResponder> eventController() const override { return _captureController; }
    bool controllerCanHandle(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const override;
    void handleEvent(EventMethod method, const PNEvent& event) override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    static void declarePreviewKeys(PNKeys<Self>& keys);
    static void declareControlsKeys(PNKeys<Self>& keys);

    void setUp();

    // TLCaptureViewPreview.cpp
    void setUpIndicators();
    void updateVideoPreviewLayerIfNeeded();
    void makeVideoPreviewLayer(const std::shared_ptr<TLCaptureSession>& session);
    void connectVideoPreviewLayer(TLCaptureSession& session, const TLCaptureDeviceInput& input);

    // TLCaptureViewControls.cpp
    void setUpControls();
    void replaceControlSet();
    void attachControlSet();
    void detachControlSet();
    Views viewsThatKeepControlsShown() override;
    void animateControlsVisibility(bool isShown) override;

    const std::shared_ptr<TLCaptureController> _captureController;
    std::weak_ptr<TLCaptureViewDelegate> _delegate;
    bool _usesDefaultSession = true;
    bool _hasBeenSetUp = false;

    /// Made for the first camera, and kept.
    std::shared_ptr<TLCaptureVideoPreviewLayer> _videoPreviewLayer;
    std::string _videoGravity{TLLayerVideoGravityResizeAspect};

    TLCaptureViewControlsStyle _controlsStyle = TLCaptureViewControlsStyle::Inline;
    std::shared_ptr<TLControlsContainerViewController> _controlsContainer;
    std::shared_ptr<TLCaptureControlsViewController> _controls;
    std::shared_ptr<TLControlsVisibility> _visibility;
    TLMargin _floatingMargin;
    Views _noHideAreaViews;

    PNObservations _observations;
};
