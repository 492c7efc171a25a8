/*
 * Ties a player to the layers that draw it, and builds, saves and restores the view around them. A
 * new player is wrapped in a new playback controller, and the change of controller passes the
 * player on to the layers. The layers exist only after set-up, so code that can run earlier checks
 * for them or falls back on a stored value. Observers of windows and controllers listen to every
 * sender and compare it with the current one when a notification arrives, so they stay valid when
 * the view changes window or controller.
 */
#include "telbrin/views/player/TLPlayerView.h"

#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNWindow.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"
#include "telbrin/views/player/TLPanoramicStretchHelper.h"
#include "telbrin/views/player/TLShareController.h"

#include <algorithm>

void TLPlayerView::declareKeys(PNKeys<Self>& keys) {
    // The key depends on the path through the controller, because a new player arrives as a new
    // controller and the view has no player field of its own to change.
    keys.add("player", &Self::player, &Self::setPlayer).dependsOn("playerController.player").exposedAsBinding();
    keys.add("playerLayer", &Self::_playerLayer);
    keys.add("videoGravity", &Self::videoGravity, &Self::setVideoGravity).dependsOn("playerLayer.videoGravity");
    keys.add("readyForDisplay", &Self::isReadyForDisplay).dependsOn("playerLayer.readyForDisplay");
    keys.add("videoBounds", &Self::videoBounds).dependsOn("playerLayer.videoRect");
    keys.add("contentOverlayView", &Self::contentOverlayView);
    declareControlsKeys(keys);
    declareVisibilityKeys(keys);
    declareLayoutKeys(keys);
    declareFullScreenKeys(keys);
    declareTrimmingKeys(keys);
    declareSharingKeys(keys);
}

// Both helpers are made here and not in set-up, because getters such as `showsControlsPane` use
// them without a null check and may be called before the view is in a window.
TLPlayerView::TLPlayerView(const DWRect& frame) : TLPlaybackView(frame) {
    _visibility.decision = PNMake<TLControlsVisibility>(*this, static_cast<TLControlsVisibilityDelegate&>(*this));
    _sharing.controller = PNMake<TLShareController>();
}

TLPlayerView::~TLPlayerView() {
    // The layers are shared and handed out by getters, so they can outlive the view; this keeps
    // them from holding on to the player.
    setPlayerOfLayers(nullptr);
    TLAuditedLogProem(this);
}

std::shared_ptr<TLPlayer> TLPlayerView::player() const {
    return playerController()->player();
}

void TLPlayerView::setPlayer(std::shared_ptr<TLPlayer> player) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "player: %@", TLObjectDesc(player));
    if (player == this->player())
        return;
    // The check comes before the controller is replaced, so a rejected player leaves the old one
    // in place. Null skips it and gives a controller without a player.
    if (player && player->observationQueue() != PNQueue::main()) {
        throw PNGenericException(
            PNFormat("%@ only supports TLPlayer instances that have been initialized with the main "
                     "queue as the dispatch queue for serializing key-value observations.",
                     TLLogMethodProem(this)));
    }
    setPlayerController(PNMake<TLPlayerController>(std::move(player)));
}

void TLPlayerView::playerControllerDidChange() {
    Base::playerControllerDidChange();
    setPlayerOfLayers(player());
}

void TLPlayerView::setPlayerOfLayers(const std::shared_ptr<TLPlayer>& player) {
    // Before set-up the layers are null and are passed over; they get the current player when they
    // are made.
    for (const auto& layer : {_playerLayer, _trimThumbnailPlayerLayer, _keyrailThumbnailPlayerLayer})
        if (layer)
            layer->setPlayer(player);
}

std::string TLPlayerView::videoGravity() const {
    return _playerLayer ? _playerLayer->videoGravity() : _videoGravity;
}

void TLPlayerView::setVideoGravity(std::string_view gravity) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "videoGravity: %@", gravity);
    // Once there is a layer, it alone holds the value and the field is no longer updated. Before
    // that, the field keeps the value for the layer to start with.
    if (_playerLayer)
        _playerLayer->setVideoGravity(gravity);
    else
        assign("videoGravity", _videoGravity, gravity);
}

bool TLPlayerView::isReadyForDisplay() const {
    return _playerLayer && _playerLayer->isReadyForDisplay();
}

DWRect TLPlayerView::videoBounds() const {
    // The video rectangle is in the player layer's own coordinates, and that layer can be offset
    // within the view's root layer. Without a player layer the result is an empty rectangle.
    return _playerLayer ? _playerLayer->convertRectToLayer(_playerLayer->videoRect(), layer().get()) : DWRect();
}

// The steps go from back to front, in the order in which the views are stacked. The root layer is
// installed before the content overlay is added, and the controls container is made before the key
// path that runs through it is observed.
void TLPlayerView::setUp() {
    setUpPlayerLayer();
    setUpIndicators();
    assign("contentOverlayView", _contentOverlayView, PNMake<PNView>());
    TLAddFillingSubview(*this, _contentOverlayView);
    setUpControlsContainer();
    observeContentForIndicators();
    pauseDuringSheets();
    for (const char* keyPath : {"showsControlsPane", "controlsContainerViewController.controlsFrame"})
        _observations += observe(keyPath, [this] { keepSubtitlesClearOfControls(); });
    setUpVisibility();
}

void TLPlayerView::setUpPlayerLayer() {
    const auto playerLayer = PNMake<TLPlayerLayer>(player());
    // When the view places the layer itself, the picture has to fill whatever frame the layer
    // gets, so that the frame alone decides size and proportions. Otherwise the gravity set before
    // set-up applies.
    playerLayer->setVideoGravity(wantsPlayerLayerLayout() ? TLLayerVideoGravityResize : _videoGravity);
    assign("playerLayer", _playerLayer, playerLayer);
    assign("trimThumbnailPlayerLayer", _trimThumbnailPlayerLayer, PNMake<TLPlayerLayer>(player()));
    assign("keyrailThumbnailPlayerLayer", _keyrailThumbnailPlayerLayer, PNMake<TLPlayerLayer>(player()));

    const auto rootLayer = PNMake<LMLayer>();
    rootLayer->setBackgroundColor(PNColor::blackColor());
    // The reference is weak because the view holds the layer; a strong one back would keep both
    // alive.
    rootLayer->setDelegate(PNWeak(this));
    rootLayer->addSublayer(_playerLayer);
    setLayer(rootLayer);

    if (wantsPlayerLayerLayout()) {
        // A layout such as `AspectFill` can make the player layer larger than the view, so what
        // sticks out is cut off.
        setClipsToBounds(true);
        _layout.stretch = PNMake<TLPanoramicStretchHelper>(_playerLayer);
        // Layout depends on the content's natural size, which can become known or change after
        // set-up.
        _observations += observe("playerController.contentDimensions", [this] { playerLayerNeedsLayout(); });
    }
}

void TLPlayerView::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    // The flag comes from the archive and is not cleared here, so a later move into a window asks
    // for autoplay again.
    if (window() && _playerShouldAutoplay)
        playerController()->autoplay();
}

void TLPlayerView::pauseDuringSheets() {
    auto& center = PNNotificationCenter::defaultCenter();
    _observations +=
        center.observe(PNWindowWillBeginSheetNotification, nullptr, ifAlive([this](const PNNotification& note) {
                           if (note.object.get() == window() && playerController()->isPlaying()) {
                               // Set only if playback was running, so the end of a sheet does not
                               // start a video that the user had paused.
                               _didPausePlaybackForSheet = true;
                               playerController()->setPlaying(false);
                           }
                       }));
    _observations +=
        center.observe(PNWindowDidEndSheetNotification, nullptr, ifAlive([this](const PNNotification& note) {
                           // The window is compared first, so the end of a sheet on another window
                           // leaves the flag as it is. The exchange clears it, so one pause leads
                           // to at most one resumption.
                           if (note.object.get() == window() && std::exchange(_didPausePlaybackForSheet, false))
                               playerController()->setPlaying(true);
                       }));
}

void TLPlayerView::observeControllerNotification(std::string_view name,
                                                 std::function<void(const PNDictionary&)> handler) {
    _observations += PNNotificationCenter::defaultCenter().observe(
        name, nullptr, ifAlive([this, handler = std::move(handler)](const PNNotification& note) {
            // Compared with the controller of the moment, so a replaced controller is ignored and
            // its successor is heard without registering again.
            if (note.object == playerController())
                handler(note.userInfo);
        }));
}

std::vector<std::string> TLPlayerView::restorableStateKeyPaths() const {
    return {"controlsStyle", "showsFrameSteppingButtons", "showsSharingServiceButton", "actionPopUpButtonMenu"};
}

void TLPlayerView::encodeWithCoder(PNCoder& coder) {
    Base::encodeWithCoder(coder);
    coder.encode(TLControlsStyleCoderKey, controlsStyle());
    coder.encode(TLVideoGravityCoderKey, videoGravity());
    coder.encode(TLCanHideControlsCoderKey, canHideControls());
    coder.encode(TLCanRequestBecomingFirstResponderCoderKey, canRequestBecomingFirstResponder());
    coder.encode(TLShowsFrameSteppingButtonsCoderKey, showsFrameSteppingButtons());
    coder.encode(TLShowsFullScreenToggleButtonCoderKey, showsFullScreenToggleButton());
    coder.encodeKNTimeRange(TLSlowMotionTimeRangeCoderKey, slowMotionTimeRange());
    coder.encode(TLPlayerLayerLayoutModeCoderKey, playerLayerLayoutMode());
    coder.encodeStruct(TLFixedPlayerLayerSizeCoderKey, fixedPlayerLayerSize());
    TLEncodeMargin(coder, TLFloatingPlaybackControlsMarginCoderKey, floatingPlaybackControlsMargin());
}

void TLPlayerView::decodeWithCoder(PNCoder& coder) {
    Base::decodeWithCoder(coder);
    const auto filename = coder.decode<std::string>(TLPlayerAssetFilenameCoderKey);
    // An archive without a usable movie name leaves the present player alone.
    if (const PNURL movie = TLURLForMovieResource(PNBundle::mainBundle(), filename); !movie.isEmpty())
        setPlayer(PNMake<TLPlayer>(movie));
    _playerShouldAutoplay = coder.decode(TLPlayerShouldAutoplayCoderKey, false);
    // Values missing from the archive fall back in two ways: style, gravity and layout mode keep
    // what the view has, while the on/off settings go to fixed defaults whatever they were before.
    setControlsStyle(coder.decode(TLControlsStyleCoderKey, controlsStyle()));
    setVideoGravity(coder.decode(TLVideoGravityCoderKey, videoGravity()));
    setCanHideControls(coder.decode(TLCanHideControlsCoderKey, true));
    setCanRequestBecomingFirstResponder(coder.decode(TLCanRequestBecomingFirstResponderCoderKey, true));
    setShowsFrameSteppingButtons(coder.decode(TLShowsFrameSteppingButtonsCoderKey, false));
    setShowsFullScreenToggleButton(coder.decode(TLShowsFullScreenToggleButtonCoderKey, false));
    setSlowMotionTimeRange(coder.decodeKNTimeRange(TLSlowMotionTimeRangeCoderKey));
    setPlayerLayerLayoutMode(coder.decode(TLPlayerLayerLayoutModeCoderKey, playerLayerLayoutMode()));
    setFixedPlayerLayerSize(coder.decodeStruct<DWSize>(TLFixedPlayerLayerSizeCoderKey));

    const TLMargin margin = TLDecodeMargin(coder, TLFloatingPlaybackControlsMarginCoderKey);
    // One negative side rejects the whole margin: 10, 0, -1 and 5 have a minimum of -1, so the
    // coder fails and the old margin stays, though everything decoded above has already been
    // applied. Zero is accepted.
    if (std::min({margin.top, margin.right, margin.bottom, margin.left}) >= 0)
        setFloatingPlaybackControlsMargin(margin);
    else
        coder.fail("The margin of the floating controls is negative.");
}
