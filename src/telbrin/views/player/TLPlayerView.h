#pragma once

#include "platform/layers/LMLayer.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/TLVideoGravity.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNUserInterfaceValidations.h"
#include "platform/toolkit/sharing/PNSharingServicePicker.h"
#include "telbrin/controls/container/TLControlsVisibility.h"
#include "telbrin/views/player/TLPlayerViewSlowMotion.h"
#include "telbrin/views/shared/TLPlaybackView.h"

class TLAnimator;
class TLControlsContainerViewController;
class TLExternalPlaybackIndicatorView;
class TLFullScreenSession;
class TLPanoramicStretchHelper;
class TLPlayerControlsViewController;
class TLPlayerLayer;
class TLShareController;
class TLStatusOverlayView;
struct PNNotification;

/// Any other number means no controls.
enum class TLPlayerViewControlsStyle : std::int64_t { None = 0, Inline = 1, Floating = 2, Minimal = 3 };

/// Where the picture goes in a view that `wantsPlayerLayerLayout`.
enum class TLPlayerLayerLayoutMode : std::int64_t {
    NaturalSize = 0,
    AspectFit = 1,
    AspectFill = 2,
    FillBounds = 3,
    /// Fills the bounds by stretching the sides of the picture more than its middle.
    PanoramicStretch = 4,
    FixedSize = 5,
};

// The keys of an archive. The first two are only ever read: a movie in the host's bundle, and whether to play it.
inline constexpr std::string_view TLPlayerAssetFilenameCoderKey = "TLPlayerAssetFilename";
inline constexpr std::string_view TLPlayerShouldAutoplayCoderKey = "TLPlayerShouldAutoplay";
inline constexpr std::string_view TLCanHideControlsCoderKey = "TLCanHideControls";
inline constexpr std::string_view TLCanRequestBecomingFirstResponderCoderKey = "TLCanRequestBecomingFirstResponder";
inline constexpr std::string_view TLShowsFrameSteppingButtonsCoderKey = "TLShowsFrameSteppingButtons";
inline constexpr std::string_view TLShowsFullScreenToggleButtonCoderKey = "TLShowsFullScreenToggleButton";
inline constexpr std::string_view TLSlowMotionTimeRangeCoderKey = "TLSlowMotionTimeRange";
inline constexpr std::string_view TLPlayerLayerLayoutModeCoderKey = "TLPlayerLayerLayoutMode";
inline constexpr std::string_view TLFixedPlayerLayerSizeCoderKey = "TLFixedPlayerLayerSize";
inline constexpr std::string_view TLFloatingPlaybackControlsMarginCoderKey = "TLFloatingPlaybackControlsMargin";

/// Shows a player's video, with ready-made controls over it.
///
///     const auto view = PNMake<TLPlayerView>();
///     view->setPlayer(PNMake<TLPlayer>(url));
///     window->setContentView(view);
///
/// From the back, it holds the picture, the indicators that stand in for it, the status overlay, the host's content
/// overlay and the controls. They are built when the view first enters a window. The host owns the view; the view
/// owns a playback controller for each player that it is given, and through that the player.
///
/// Each getter is an observable key, named without its "is" (but for "isFullScreen"). Main thread.
///
/// Each section below is implemented in the file of its name, such as TLPlayerViewLayout.cpp.
class TLPlayerView : public TLPlaybackView,
                     public LMLayerDelegate,
                     public PNSharingServicePickerDelegate,
                     public PNSharingServiceDelegate,
                     public PNUserInterfaceValidations,
                     private TLControlsVisibilityDelegate {
    PN_OBJECT(TLPlayerView, TLPlaybackView);

public:
    explicit TLPlayerView(const DWRect& frame = {});
    ~TLPlayerView() override;

    std::shared_ptr<TLPlayer> player() const;
    /// The player must notify its observers on the main queue; any other raises `PNGenericException`.
    void setPlayer(std::shared_ptr<TLPlayer> player);

    /// `TLLayerVideoGravityResizeAspect` at first.
    std::string videoGravity() const;
    void setVideoGravity(std::string_view gravity);
    /// Whether there is a picture to show.
    bool isReadyForDisplay() const;
    /// Where the picture is, in the view's coordinates.
    DWRect videoBounds() const;
    /// For the host's own views, between the picture and the controls. Null until the view has been in a window.
    const std::shared_ptr<PNView>& contentOverlayView() const { return _contentOverlayView; }
    std::shared_ptr<TLPlayerLayer> keyrailThumbnailPlayerLayer() const override { return _keyrailThumbnailPlayerLayer; }

    std::vector<std::string> restorableStateKeyPaths() const override;
    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

    // Controls

    TLPlayerViewControlsStyle controlsStyle() const { return _controls.style; }
    void setControlsStyle(TLPlayerViewControlsStyle style) {
        if (PNAssertMainThread())
            assign("controlsStyle", _controls.style, style);
    }

    /// Frame-stepping buttons in place of the scan buttons.
    bool showsFrameSteppingButtons() const override { return _controls.showsFrameSteppingButtons; }
    void setShowsFrameSteppingButtons(bool shows);
    bool showsFullScreenToggleButton() const { return _controls.showsFullScreenToggleButton; }
    void setShowsFullScreenToggleButton(bool shows);
    /// Whether a click on play may move the keyboard focus into the view. True at first.
    bool canRequestBecomingFirstResponder() const override { return _controls.canRequestFocus; }
    void setCanRequestBecomingFirstResponder(bool can);

    /// The zoom buttons show while the host says that it can zoom. Their action goes to the host's responders.
    bool canZoomHorizontally() const { return _controls.canZoomHorizontally; }
    void setCanZoomHorizontally(bool can) {
        if (PNAssertMainThread())
            assign("canZoomHorizontally", _controls.canZoomHorizontally, can);
    }
    bool canZoomVertically() const { return _controls.canZoomVertically; }
    void setCanZoomVertically(bool can) {
        if (PNAssertMainThread())
            assign("canZoomVertically", _controls.canZoomVertically, can);
    }
    bool isZoomed() const { return _controls.isZoomed; }
    void setZoomed(bool zoomed) {
        if (PNAssertMainThread())
            assign("zoomed", _controls.isZoomed, zoomed);
    }
    void toggleZoom(PNObject* sender);

    /// Keeps the floating controls and the status overlay further from the edges. No side may be negative.
    TLMargin floatingPlaybackControlsMargin() const override { return _controls.floatingMargin; }
    void setFloatingPlaybackControlsMargin(const TLMargin& margin);

    /// Pauses, and shows a control set of the host's own until it is hidden again.
    void showEditControlsViewController(std::shared_ptr<TLPlayerControlsViewController> controls,
                                        std::function<void()> completionHandler = {});
    void hideEditControlsViewController(std::function<void()> completionHandler = {});

    /// These are null until the view has been in a window, or while there is no such set.
    const std::shared_ptr<TLControlsContainerViewController>& controlsContainerViewController() const {
        return _controls.container;
    }
    const std::shared_ptr<TLPlayerControlsViewController>& playbackControlsViewController() const {
        return _controls.playbackSet;
    }
    const std::shared_ptr<TLPlayerControlsViewController>& editControlsViewController() const {
        return _controls.editSet;
    }

    // Visibility

    bool showsControlsPane() const override { return _visibility.decision->showsControlsPane(); }
    /// True at first. False keeps the controls on screen.
    bool canHideControls() const { return _visibility.canHideControls; }
    void setCanHideControls(bool can);
    /// The host's views over which the pointer keeps the controls on screen, as it does over the controls.
    const Views& noHideAreaViews() const { return _visibility.noHideAreaViews; }
    void setNoHideAreaViews(Views views) {
        if (PNAssertMainThread())
            assign("noHideAreaViews", _visibility.noHideAreaViews, std::move(views));
    }

    /// Whether the host had better take its own overlays off the picture.
    bool prefersUnobscuredContent() const { return !showsControlsPane() || prefersReducedUserInterface(); }
    bool prefersReducedUserInterface() const { return _visibility.prefersReducedUserInterface; }
    void setPrefersReducedUserInterface(bool prefers) override;

    void showControlsForAuxiliaryControl() override { _visibility.decision->showControlsIfNeeded(); }
    void hideControlsForAuxiliaryControl() override { _visibility.decision->hideControlsForAuxiliaryControl(); }

    // Indicators

    /// Shows a chapter in the corner for a moment.
    void flashChapterNumber(std::size_t number, std::string_view chapterTitle = {});

    // Layout

    /// A subclass that answers true places the picture by `playerLayerLayoutMode`, and not by `videoGravity`.
    virtual bool wantsPlayerLayerLayout() const { return false; }
    TLPlayerLayerLayoutMode playerLayerLayoutMode() const { return _layout.mode; }
    void setPlayerLayerLayoutMode(TLPlayerLayerLayoutMode mode);
    DWSize fixedPlayerLayerSize() const { return _layout.fixedSize; }
    void setFixedPlayerLayerSize(DWSize size);
    DWRect playerLayerFrame() const { return playerLayerFrameForBoundsSize(bounds().size, _layout.mode); }
    DWRect playerLayerFrameForBoundsSize(DWSize size, TLPlayerLayerLayoutMode mode) const;
    /// Can also animate a change of the layout mode.
    TLAnimator animator();
    void layoutSublayersOfLayer(LMLayer& layer) override;

    // FullScreen

    /// Changes when the transition has ended. A request during a transition is ignored. Escape leaves full screen.
    bool isFullScreen() const { return _fullScreen.isOn; }
    void setIsFullScreen(bool isFullScreen);
    void enterFullScreen();
    void exitFullScreen();

    // Trimming

    /// Whether the trim controls show the waveform of content that also has video.
    bool showsAlternateMediaTrackPreview() const override { return _showsAlternateMediaTrackPreview; }
    void setShowsAlternateMediaTrackPreview(bool shows);
    /// A second layer on the player, which the trim controls put among their thumbnails.
    std::shared_ptr<TLPlayerLayer> trimThumbnailPlayerLayer() const override { return _trimThumbnailPlayerLayer; }

    // SlowMotion

    /// In normalized time. While it is valid, the floating controls show it in a slider, where the user can change it.
    KNTimeRange slowMotionTimeRange() const override { return _slowMotionTimeRange; }
    void setSlowMotionTimeRange(const KNTimeRange& range) override;
    std::shared_ptr<TLPlayerViewSlowMotionDelegate> slowMotionDelegate() const { return _slowMotionDelegate.lock(); }
    void setSlowMotionDelegate(std::weak_ptr<TLPlayerViewSlowMotionDelegate> delegate);

    // Sharing

    /// Takes the host's sharing delegate, and fills its share menus.
    const std::shared_ptr<TLShareController>& shareController() const { return _sharing.controller; }
    bool canShowSharingServiceButton() const;
    void showSharingServicePickerRelativeToRect(const DWRect& rect, PNView& view, PNRectEdge preferredEdge) override;
    /// The action of a menu item that represents a service.
    void performWithService(PNObject* sender);
    /// Shares the content, exporting it first if it is trimmed or a composition. Playback pauses for the service, and
    /// goes on if that fails. `items` is what the share controller gave when the service was offered.
    void doService(const std::shared_ptr<PNSharingService>& service, PNSharingItems items);
    /// Whether content is exported for this service.
    bool canShareCompositionWithService(PNSharingService& service);
    /// The current frame, read on the calling thread; null when there is none.
    std::shared_ptr<PNImage> previewThumbnailImage() const;
    /// Nothing is shared during trimming.
    bool validateUserInterfaceItem(const PNValidatedUserInterfaceItem& item) override;

protected:
    void setUp() override;
    void attachControlSets(const std::shared_ptr<TLPlayerControlsHost>& host) override;
    void playerControllerDidChange() override;
    std::shared_ptr<TLControlsViewController> currentControlsViewController() const override;
    bool controlsAllowTrimming() const override;
    std::shared_ptr<TLTrimControlsViewController> makeTrimControlsViewController() const override;
    void trimmingDidChange() override;
    void handleEvent(EventMethod method, const PNEvent& event) override;
    void viewDidMoveToWindow() override;

private:
    friend class TLAnimator;
    using ControlSet = std::shared_ptr<TLPlayerControlsViewController>;

    static void declareKeys(PNKeys<Self>& keys);
    static void declareControlsKeys(PNKeys<Self>& keys);
    static void declareVisibilityKeys(PNKeys<Self>& keys);
    static void declareLayoutKeys(PNKeys<Self>& keys);
    static void declareFullScreenKeys(PNKeys<Self>& keys);
    static void declareTrimmingKeys(PNKeys<Self>& keys);
    static void declareSharingKeys(PNKeys<Self>& keys);

    void setUpPlayerLayer();
    void setPlayerOfLayers(const std::shared_ptr<TLPlayer>& player);
    void pauseDuringSheets();
    /// Listens to what this view's controller posts, whichever controller that is.
    void observeControllerNotification(std::string_view name, std::function<void(const PNDictionary&)> handler);

    void setUpControlsContainer();
    void controlsStyleDidChange();
    void setControlSet(std::string_view key, ControlSet& field, ControlSet controls);
    /// Puts the most special of the present sets on show.
    void showCurrentControlSet();
    void replaceEditSet(const ControlSet& controls);

    void setUpVisibility();
    void controllerDidHandleEvent(const PNDictionary& userInfo);
    std::optional<bool> requiredControlsVisibility() const override;
    Views viewsThatKeepControlsShown() override;
    void animateControlsVisibility(bool isShown) override;
    bool shouldDimKeyrail() const;
    void dimKeyrailIfNeeded();
    void dimKeyrailIfNeededAfterDelay();

    void setUpIndicators();
    void observeContentForIndicators();
    bool isUnsupportedContent() const;
    bool isAudioOnlyContent() const;
    void updateContentIndicators();
    void updateLoadingIndicator();
    void layOutStatusOverlay();

    void playerLayerNeedsLayout();
    void placePlayerLayer();
    void keepSubtitlesClearOfControls();

    std::optional<KNTime> userInterfaceTimeForPlayerItemTime(const KNTime& time) override;
    std::optional<KNTime> playerItemTimeForUserInterfaceTime(const KNTime& time) override;
    std::optional<KNTime> playerItemTimeForNormalizedTime(const KNTime& time) override;
    std::optional<ItemTimes> playerItemDurationForSlowMotionTimeRange(const KNTimeRange& range,
                                                                      const KNTime& time) override;

    void exportForService(const std::shared_ptr<PNSharingService>& service, const PNURL& url);
    void performService(PNSharingService& service, const PNSharingItems& items);
    void resumePlaybackAfterSharing();
    PNSharingServices sharingServicesForItems(PNSharingServicePicker&, const PNSharingItems& items,
                                              PNSharingServices services) override;
    std::shared_ptr<PNSharingServiceDelegate> delegateForSharingService(PNSharingServicePicker&,
                                                                        PNSharingService&) override;
    void sharingServiceWillShareItems(PNSharingService&, const PNSharingItems&) override;
    void sharingServiceDidFailToShareItems(PNSharingService&, const PNSharingItems&,
                                           const std::shared_ptr<PNError>&) override;
    DWRect sourceFrameOnScreenForShareItem(PNSharingService&, const PNURL&) override;
    std::shared_ptr<PNImage> transitionImageForShareItem(PNSharingService&, const PNURL&) override;
    std::shared_ptr<PNImage> imageForShareItem(PNSharingService&, const PNURL&, DWSize) override;
    PNWindow* sourceWindowForShareItems(PNSharingService&, const PNSharingItems&,
                                        PNSharingContentScope* scope) override;

    std::shared_ptr<TLPlayerLayer> _playerLayer;
    std::shared_ptr<TLPlayerLayer> _trimThumbnailPlayerLayer;
    std::shared_ptr<TLPlayerLayer> _keyrailThumbnailPlayerLayer;
    /// Until there is a player layer.
    std::string _videoGravity{TLLayerVideoGravityResizeAspect};
    std::shared_ptr<PNView> _contentOverlayView;
    bool _playerShouldAutoplay = false;
    bool _didPausePlaybackForSheet = false;
    bool _showsAlternateMediaTrackPreview = false;

    struct {
        TLPlayerViewControlsStyle style = TLPlayerViewControlsStyle::Inline;
        bool showsFrameSteppingButtons = false;
        bool showsFullScreenToggleButton = false;
        bool canRequestFocus = true;
        bool canZoomHorizontally = false;
        bool canZoomVertically = false;
        bool isZoomed = false;
        TLMargin floatingMargin;
        std::shared_ptr<TLControlsContainerViewController> container;
        ControlSet playbackSet;
        ControlSet editSet;
    } _controls;

    struct {
        std::shared_ptr<TLControlsVisibility> decision;
        bool canHideControls = true;
        bool prefersReducedUserInterface = false;
        Views noHideAreaViews;
        PNTimer dimKeyrailTimer;
    } _visibility;

    struct {
        std::shared_ptr<PNView> unsupportedContent;
        std::shared_ptr<PNView> audioOnly;
        std::shared_ptr<TLExternalPlaybackIndicatorView> externalPlayback;
        std::shared_ptr<PNView> loading;
        PNTimer loadingDelay;
        std::shared_ptr<TLStatusOverlayView> statusOverlay;
        PNLayoutConstraints statusOverlayConstraints;
    } _indicators;

    struct {
        TLPlayerLayerLayoutMode mode = TLPlayerLayerLayoutMode::AspectFit;
        DWSize fixedSize;
        bool isAnimating = false;
        std::shared_ptr<TLPanoramicStretchHelper> stretch;
    } _layout;

    struct {
        bool isOn = false;
        std::shared_ptr<TLFullScreenSession> session;
        PNObservation observation;
    } _fullScreen;

    struct {
        std::shared_ptr<TLShareController> controller;
        bool didPausePlayback = false;
    } _sharing;

    KNTimeRange _slowMotionTimeRange;
    std::weak_ptr<TLPlayerViewSlowMotionDelegate> _slowMotionDelegate;
    PNObservations _observations;
};

/// A player view's animator: `view->animator().setPlayerLayerLayoutMode(mode);` moves the picture gradually.
class TLAnimator : public PNViewAnimator {
public:
    explicit TLAnimator(TLPlayerView& view) : PNViewAnimator(view), _playerView(view) {}

    void setPlayerLayerLayoutMode(TLPlayerLayerLayoutMode mode);

private:
    TLPlayerView& _playerView;
};
