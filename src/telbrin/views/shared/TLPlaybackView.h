#pragma once

#include "telbrin/controls/playback/TLPlayerControlsHost.h"
#include "telbrin/controls/trim/TLTrimControlsViewControllerDelegate.h"
#include "telbrin/views/shared/TLControlsHostView.h"

class TLPlayerLayer;

class TLNowPlayingInfoController;

/// A Boolean of the host's defaults: whether timelines end in the duration rather than the remaining time.
inline constexpr std::string_view TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey =
    "TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey";

inline constexpr std::string_view TLShowsSharingServiceButtonCoderKey = "TLShowsSharingServiceButton";

enum class TLPlayerViewTrimResult : std::int64_t { Trimmed = 0, Cancelled = 1 };
using TLTrimCompletionHandler = std::function<void(TLPlayerViewTrimResult)>;

/// What `TLPlayerView` and `TLAudioView` have in common. It owns its playback controller.
///
/// Each getter is an observable key. Main thread.
class TLPlaybackView : public TLControlsHostView,
                       public TLPlayerControlsHost,
                       public TLTrimControlsViewControllerDelegate {
    PN_OBJECT(TLPlaybackView, TLControlsHostView);

public:
    explicit TLPlaybackView(const DWRect& frame = {});
    ~TLPlaybackView() override;

    /// Never null: at first, and for null, it is one without a player.
    const std::shared_ptr<TLPlayerController>& playerController() const override { return _playerController; }
    void setPlayerController(std::shared_ptr<TLPlayerController> controller);

    bool showsSharingServiceButton() const { return _showsSharingServiceButton; }
    void setShowsSharingServiceButton(bool shows);

    /// The host's own menu, behind a button of the controls. Null hides that button.
    const std::shared_ptr<PNMenu>& actionPopUpButtonMenu() const override { return _actionPopUpButtonMenu; }
    void setActionPopUpButtonMenu(std::shared_ptr<PNMenu> menu);

    /// The user switches this by clicking on the time, and it is kept in the defaults.
    bool showsDurationInsteadOfRemainingTime() const { return _showsDurationInsteadOfRemainingTime; }
    void setShowsDurationInsteadOfRemainingTime(bool shows);

    /// How many of the view's items show in the control strip.
    std::int64_t keyrailViewAppearCount() const { return _keyrailViewAppearCount; }
    void keyrailControlsViewWillAppear() override;
    void keyrailControlsViewDidDisappear() override;
    /// A second layer on the view's player, for the strip's live preview. Null in a view without video.
    virtual std::shared_ptr<TLPlayerLayer> keyrailThumbnailPlayerLayer() const { return nullptr; }

    /// Whether the view tells the desktop what it plays, and answers media keys. True at first. Of all the views, it is
    /// the one that last started to play, or whose controls last came up in the control strip, that does so.
    bool updatesNowPlayingInfoCenter() const;
    void setUpdatesNowPlayingInfoCenter(bool updates);
    /// Through which a host can give the view the media keys before it has played.
    const std::shared_ptr<TLNowPlayingInfoController>& nowPlayingInfoController() const {
        return _nowPlayingInfoController;
    }

    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

    // Trimming

    /// Whether the content and the style of the controls allow a trim, and none is going on.
    bool canBeginTrimming() const;
    bool isTrimming() const { return _trimming.controls != nullptr; }
    /// Pauses and shows the trim controls, until the user chooses Trim or Cancel or the content changes, which
    /// cancels. The handler is then called, once. The media itself is not touched: the outcome is the controller's
    /// `minTime` and `maxTime`. It is a mistake to call this unless `canBeginTrimming`.
    void beginTrimmingWithCompletionHandler(TLTrimCompletionHandler handler);
    /// The same, with handles that the user cannot move further apart than `duration`.
    void beginTrimmingWithMaximumDuration(const KNTime& duration, TLTrimCompletionHandler handler);
    /// Null outside a trim.
    const std::shared_ptr<TLTrimControlsViewController>& trimControlsViewController() const {
        return _trimming.controls;
    }

    void trimControlsViewControllerDidTrim(TLTrimControlsViewController& controls) override;
    void trimControlsViewControllerDidCancel(TLTrimControlsViewController& controls) override;

protected:
    /// Builds the subviews. Called once, when the view is first about to enter a window.
    virtual void setUp() = 0;
    bool hasBeenSetUp() const { return _hasBeenSetUp; }
    /// Called with the view when it has entered a window, and with null when it is about to leave the last one.
    virtual void attachControlSets(const std::shared_ptr<TLPlayerControlsHost>& host) = 0;
    /// What a control set is to be attached to now: the view while it is in a window, else null.
    std::shared_ptr<TLPlayerControlsHost> hostForControlSets();
    virtual void playerControllerDidChange() {}

    virtual bool controlsAllowTrimming() const { return true; }
    /// Null cancels the trim.
    virtual std::shared_ptr<TLTrimControlsViewController> makeTrimControlsViewController() const = 0;
    /// A trim has begun or ended: its set is to be put on show, or the former controls again.
    virtual void trimmingDidChange() = 0;

    std::shared_ptr<PNResponder> eventController() const override;
    bool controllerCanHandle(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const override;
    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidMoveToWindow() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    static void declareTrimmingKeys(PNKeys<Self>& keys);
    void endTrimming(TLPlayerViewTrimResult result);
    void setTrimControlsViewController(std::shared_ptr<TLTrimControlsViewController> controls);

    std::shared_ptr<TLPlayerController> _playerController;
    std::shared_ptr<TLNowPlayingInfoController> _nowPlayingInfoController;
    std::shared_ptr<PNMenu> _actionPopUpButtonMenu;
    bool _showsSharingServiceButton = false;
    bool _showsDurationInsteadOfRemainingTime = false;
    bool _hasBeenSetUp = false;
    bool _hasWindow = false;
    std::int64_t _keyrailViewAppearCount = 0;

    struct {
        std::shared_ptr<TLTrimControlsViewController> controls;
        TLTrimCompletionHandler handler;
        PNObservation contentObservation;
    } _trimming;
};
