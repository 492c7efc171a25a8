#pragma once

#include "platform/desktop/YNYonder.h"
#include "platform/runtime/PNObject.h"

class TLPlayerController;

inline constexpr std::string_view TLNowPlayingInfoControllerIdentifierKey = "TLNowPlayingInfoControllerIdentifierKey";

/// Tells the desktop what one playback controller plays, and carries out the commands of media keys and widgets.
///
/// The process has a single now-playing *slot*. An enabled controller takes it, from whoever has it, when it is told
/// to and when its playback starts or changes; it gives it up when it is disabled, detached or destroyed. Changes are
/// published together, in the run loop's next pass. Main thread.
class TLNowPlayingInfoController final : public PNObject {
    PN_OBJECT(TLNowPlayingInfoController, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    ~TLNowPlayingInfoController() override;

    const std::shared_ptr<TLPlayerController>& playerController() const { return _playerController; }
    void setPlayerController(std::shared_ptr<TLPlayerController> controller);

    /// True at first.
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    /// Takes the slot, playing or not.
    void becomeNowPlayingApp();
    bool ownsNowPlayingInfo() const;

protected:
    void didConstruct() override;

private:
    void observePlayerController();
    bool wantsSlotForPlaying() const;
    void claimSlotIfPlaying();
    void setNeedsUpdate();
    void update();
    void publish();
    void servePreviews();
    void giveUpSlot();
    double heardVolume() const;
    YNCommandStatus handleRemoteCommand(YNCommand command, const YNCommandOptions& options);

    std::shared_ptr<TLPlayerController> _playerController;
    bool _enabled = true;
    bool _needsUpdate = false;
    /// The next update is to take the slot.
    bool _shouldOwnNowPlayingInfo = false;
    /// The player controller's rate when it was last announced.
    double _observedRate = 0;
    /// What the desktop last asked the player's volume to be.
    std::optional<double> _desktopVolume;
    PNObservation _commandHandler;
    PNObservations _playerControllerObservations;
};
