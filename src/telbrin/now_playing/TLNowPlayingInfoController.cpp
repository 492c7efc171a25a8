#include "telbrin/now_playing/TLNowPlayingInfoController.h"

#include "platform/media/assets/TLMetadata.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNRunLoop.h"
#include "telbrin/now_playing/TLNowPlayingPreviews.h"
#include "telbrin/now_playing/TLRemoteCommands.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

/// Holds the slot. It lets go before it is destroyed.
const TLNowPlayingInfoController* activeController = nullptr;

/// Whether the player waits for media with a rate set, so that its time stands still.
bool waitsForMedia(const TLPlayerController& controller) {
    return controller.timeControlStatus() == TLPlayerTimeControlStatus::WaitingToPlayAtSpecifiedRate;
}

YNNowPlayingInfo nowPlayingInfo(const TLPlayerController& controller) {
    if (!controller.hasContent())
        return {};
    const auto text = [&](std::string_view key) {
        return PNValueForKey(controller.metadata(), key).as<std::optional<std::string>>();
    };
    const bool isAudio = !controller.hasEnabledVideo() && controller.hasEnabledAudio();
    const double duration = controller.contentDurationWithinEndTimes();
    const auto timing = controller.timing();
    return {.mediaType = isAudio ? YNMediaType::Audio : YNMediaType::Video,
            .title = text(TLMetadataCommonKeyTitle),
            .artist = text(TLMetadataCommonKeyArtist),
            .duration = std::isnan(duration) ? std::nullopt : std::optional(duration),
            .elapsedTime = (timing ? timing->currentValue() : 0) - controller.minTime(),
            .playbackRate = waitsForMedia(controller) ? 0 : controller.rate()};
}

} // namespace

void TLNowPlayingInfoController::didConstruct() {
    Base::didConstruct();
    TLAuditedLogProem(this);
    _commandHandler = YNYonder::localOrigin().addCommandHandler(
        [weakSelf = PNWeak(this)](YNCommand command, const YNCommandOptions& options) {
            const auto self = weakSelf.lock();
            return self ? self->handleRemoteCommand(command, options) : YNCommandStatus::Failed;
        });
}

TLNowPlayingInfoController::~TLNowPlayingInfoController() {
    if (ownsNowPlayingInfo())
        giveUpSlot();
    TLAuditedLogProem(this);
}

void TLNowPlayingInfoController::setPlayerController(std::shared_ptr<TLPlayerController> controller) {
    if (controller == _playerController)
        return;
    _playerControllerObservations.clear();
    _playerController = std::move(controller);
    if (_playerController)
        observePlayerController();
    setNeedsUpdate();
}

void TLNowPlayingInfoController::observePlayerController() {
    const auto watch = [this](std::initializer_list<const char*> keys, const std::function<void()>& handler) {
        for (const char* key : keys)
            _playerControllerObservations += observe(*_playerController, key, handler);
    };
    // Playing claims the slot, and stopping withdraws a claim that is waiting, also one of `becomeNowPlayingApp`. The
    // rate is announced again and again while an item loads: that is no change, and an item that becomes ready paused
    // leaves the claim that was made for it alone.
    _observedRate = _playerController->rate();
    watch({"rate"}, [this] {
        const double previousRate = std::exchange(_observedRate, _playerController->rate());
        if (_observedRate == 0 && previousRate != 0)
            _shouldOwnNowPlayingInfo = false;
        else
            claimSlotIfPlaying();
        setNeedsUpdate();
    });
    watch({"hasContent", "contentDuration", "metadata"}, [this] {
        claimSlotIfPlaying();
        setNeedsUpdate();
    });
    watch({"canPause", "canPlay", "canTogglePlayback", "canSeekChapterForward", "canSeekChapterBackward", "canSeek",
           "canScanForward", "canScanBackward", "hasEnabledVideo", "hasEnabledAudio"},
          [this] {
              if (_enabled && ownsNowPlayingInfo())
                  YNYonder::localOrigin().setSupportedCommands(TLSupportedRemoteCommands(_playerController.get()));
          });

    watch({"volume", "muted"}, [this] {
        if (_enabled && ownsNowPlayingInfo())
            YNYonder::localOrigin().setVolume(heardVolume());
    });

    // A seek makes the published time wrong, but is no reason to take the slot: the update refreshes only an owner.
    _playerControllerObservations += PNNotificationCenter::defaultCenter().observeOnMainThread(
        TLPlayerControllerCurrentTimeJumpedNotification, _playerController.get(),
        ifAlive([this](const PNNotification&) { setNeedsUpdate(); }));
    // So does a stall, during which the rate stays and the published clock would run on ahead of the picture.
    watch({"timing"}, [this] {
        if (ownsNowPlayingInfo())
            setNeedsUpdate();
    });
    // And so does the start or end of any wait for media, of which the desktop is told that nothing plays. A pause
    // that comes to rest is no such change, and is published once.
    watch({"timeControlStatus"}, [this, waited = waitsForMedia(*_playerController)]() mutable {
        const bool waits = waitsForMedia(*_playerController);
        if (waits != std::exchange(waited, waits) && ownsNowPlayingInfo())
            setNeedsUpdate();
    });
}

// The slot

void TLNowPlayingInfoController::setEnabled(bool enabled) {
    if (std::exchange(_enabled, enabled) == enabled)
        return;
    _shouldOwnNowPlayingInfo = wantsSlotForPlaying();
    setNeedsUpdate();
}

void TLNowPlayingInfoController::becomeNowPlayingApp() {
    _shouldOwnNowPlayingInfo = _enabled;
    setNeedsUpdate();
}

bool TLNowPlayingInfoController::ownsNowPlayingInfo() const {
    return activeController == this;
}

// A rate of NaN counts as playing.
bool TLNowPlayingInfoController::wantsSlotForPlaying() const {
    return _enabled && _playerController && _playerController->rate() != 0;
}

void TLNowPlayingInfoController::claimSlotIfPlaying() {
    _shouldOwnNowPlayingInfo = _shouldOwnNowPlayingInfo || wantsSlotForPlaying();
}

void TLNowPlayingInfoController::setNeedsUpdate() {
    if (!std::exchange(_needsUpdate, true))
        PNRunLoop::main().perform(ifAlive([this] { update(); }));
}

void TLNowPlayingInfoController::update() {
    _needsUpdate = false;
    const bool claimsSlot = std::exchange(_shouldOwnNowPlayingInfo, false);
    if (_enabled && _playerController && (claimsSlot || ownsNowPlayingInfo()))
        publish();
    else if (ownsNowPlayingInfo())
        giveUpSlot();
}

void TLNowPlayingInfoController::publish() {
    activeController = this;
    YNYonder& yonder = YNYonder::localOrigin();
    yonder.setCanBeNowPlayingApplication(true);
    yonder.setNowPlayingInfo(nowPlayingInfo(*_playerController));
    const bool isPlaying = _playerController->isPlaying() && !waitsForMedia(*_playerController);
    yonder.setPlaybackState(isPlaying ? YNPlaybackState::Playing : YNPlaybackState::Paused);
    yonder.setVolume(heardVolume());
    // The desktop's volume is the view's own, so that each follows the other; a volume set while muted is heard.
    yonder.setVolumeHandler([weakSelf = PNWeak(this)](double volume) {
        const auto self = weakSelf.lock();
        if (!self || !self->_enabled || !self->ownsNowPlayingInfo() || !self->_playerController)
            return;
        const auto controller = self->_playerController;
        self->_desktopVolume = volume;
        if (controller->isMuted())
            controller->setMuted(false);
        controller->setVolume(volume);
    });
    if (_playerController->hasContent())
        servePreviews();
    yonder.setSupportedCommands(TLSupportedRemoteCommands(_playerController.get()));
}

// The service may keep the callbacks after the view has gone, so they must not keep its player going.
void TLNowPlayingInfoController::servePreviews() {
    const auto source = [weakSelf = PNWeak(this)] {
        const auto self = weakSelf.lock();
        return self ? self->_playerController : nullptr;
    };
    YNYonder& yonder = YNYonder::localOrigin();
    yonder.setVideoThumbnailsRequestCallback([source](const YNVideoThumbnailRequest& request, auto completion) {
        TLGenerateNowPlayingThumbnails(source().get(), request, std::move(completion));
    });
    yonder.setAudioAmplitudeSamplesRequestCallback([source](std::int64_t count, auto completion) {
        TLGenerateNowPlayingAmplitudeSamples(source().get(), count, std::move(completion));
    });
}

/// What is heard, which is also what the view's volume controls show. The player keeps its volume in single precision,
/// which a volume that the desktop set reads back as it was set, and any other to a millionth, as the view shows it.
double TLNowPlayingInfoController::heardVolume() const {
    if (_playerController->isMuted())
        return 0;
    const double volume = PNClamp(_playerController->volume(), 0, 1);
    if (_desktopVolume && static_cast<float>(*_desktopVolume) == static_cast<float>(volume))
        return *_desktopVolume;
    return std::round(volume * 1e6) / 1e6;
}

void TLNowPlayingInfoController::giveUpSlot() {
    activeController = nullptr;
    YNYonder& yonder = YNYonder::localOrigin();
    yonder.setVideoThumbnailsRequestCallback({});
    yonder.setAudioAmplitudeSamplesRequestCallback({});
    yonder.setVolumeHandler({});
    yonder.setNowPlayingInfo(std::nullopt);
    yonder.setSupportedCommands(TLSupportedRemoteCommands(nullptr));
}

YNCommandStatus TLNowPlayingInfoController::handleRemoteCommand(YNCommand command, const YNCommandOptions& options) {
    const bool pausesEverybody = options.isInterruption && (command == YNCommand::Pause || command == YNCommand::Stop);
    const auto controller = _playerController;
    if (!_enabled || !controller || !(ownsNowPlayingInfo() || pausesEverybody))
        return YNCommandStatus::Success;
    return TLPerformRemoteCommand(*controller, command, options);
}
