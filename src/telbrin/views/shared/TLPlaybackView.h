#pragma once

#include "telbrin/controls/playback/TLPlayerControlsHost.h"
#include "telbrin/views/shared/TLControlsHostView.h"

/// A Boolean of the host's defaults: whether timelines end in the duration rather than the remaining time.
inline constexpr std::string_view TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey =
    "TLPlayerViewShowsDurationInsteadOfTimeRemainingDefaultsKey";

inline constexpr std::string_view TLShowsSharingServiceButtonCoderKey = "TLShowsSharingServiceButton";

/// What `TLPlayerView` and `TLAudioView` have in common. It owns its playback controller.
///
/// Each getter is an observable key. Main thread.
class TLPlaybackView : public TLControlsHostView, public TLPlayerControlsHost {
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

    void encodeWithCoder(PNCoder& coder) override;
    void decodeWithCoder(PNCoder& coder) override;

protected:
    /// Builds the subviews. Called once, when the view is first about to enter a window.
    virtual void setUp() = 0;
    bool hasBeenSetUp() const { return _hasBeenSetUp; }
    /// Called with the view when it has entered a window, and with null when it is about to leave the last one.
    virtual void attachControlSets(const std::shared_ptr<TLPlayerControlsHost>& host) = 0;
    /// What a control set is to be attached to now: the view while it is in a window, else null.
    std::shared_ptr<TLPlayerControlsHost> hostForControlSets();
    virtual void playerControllerDidChange() {}

    std::shared_ptr<PNResponder> eventController() const override;
    bool controllerCanHandle(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const override;
    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidMoveToWindow() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<TLPlayerController> _playerController;
    std::shared_ptr<PNMenu> _actionPopUpButtonMenu;
    bool _showsSharingServiceButton = false;
    bool _showsDurationInsteadOfRemainingTime = false;
    bool _hasBeenSetUp = false;
    bool _hasWindow = false;
};
