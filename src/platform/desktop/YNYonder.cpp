/*
 * Holds what the process is playing and passes commands between the desktop and the player.
 * Setters store their value and call `didChange`, which gathers changes into one queued
 * announcement by the MPRIS player. In the other direction, `sendCommand` and `requestVolume` call
 * the registered handlers.
 */
#include "platform/desktop/YNYonder.h"

#include "platform/desktop/private/MPRISPlayer.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/private/QtApplication.h"

YNYonder& YNYonder::localOrigin() {
    static auto* origin = new YNYonder;
    return *origin;
}

PNObservation YNYonder::addCommandHandler(CommandHandler handler) {
    _handlers.emplace(++_handlerCount, std::move(handler));
    // Numbers are not reused, so a late removal cannot hit a newer handler.
    return PNObservation([this, number = _handlerCount] { _handlers.erase(number); });
}

YNCommandStatus YNYonder::sendCommand(YNCommand command, const YNCommandOptions& options) {
    // One failure settles the result, but the remaining handlers are still called. Those removed
    // during the pass are skipped, and without handlers the command succeeds.
    auto status = YNCommandStatus::Success;
    // A copy, since a command may be the end of any handler.
    for (const auto& [number, handler] : std::map(_handlers))
        if (_handlers.contains(number) && handler(command, options) != YNCommandStatus::Success)
            status = YNCommandStatus::Failed;
    return status;
}

void YNYonder::setCanBeNowPlayingApplication(bool canBe) {
    _canBeNowPlayingApplication = canBe;
    didChange();
}

void YNYonder::setNowPlayingInfo(std::optional<YNNowPlayingInfo> info) {
    _info = std::move(info);
    // The elapsed time holds for this moment, from which `position` counts on.
    _publicationTime = PNClock::now();
    didChange();
}

void YNYonder::setPlaybackState(YNPlaybackState state) {
    _playbackState = state;
    didChange();
}

void YNYonder::setSupportedCommands(Commands commands) {
    _commands = std::move(commands);
    didChange();
}

double YNYonder::position() const {
    if (!_info)
        return 0;
    // Published 3 seconds ago at 10 with a rate of 2, the position is now 16, if the duration
    // allows. A missing rate counts as standing still.
    const double progress = _info->playbackRate.value_or(0) * (PNClock::now() - _publicationTime);
    return PNClamp(_info->elapsedTime.value_or(PNNaN) + progress, 0, _info->duration.value_or(PNNaN));
}

void YNYonder::setVolume(double volume) {
    // This reports the player's volume and does not call the handler, whereas `requestVolume`
    // calls it and leaves `_volume` alone.
    _volume = PNClamp(volume, 0, 1);
    didChange();
}

void YNYonder::requestVolume(double volume) {
    // A copy, since the handler may replace itself.
    if (const VolumeHandler handler = _volumeHandler; handler && !std::isnan(volume))
        handler(PNClamp(volume, 0, 1));
}

void YNYonder::setApplicationName(std::string name) {
    _applicationName = std::move(name);
    didChange();
}

bool YNYonder::isCommandEnabled(YNCommand command) const {
    const auto entry = _commands.find(command);
    return entry != _commands.end() && entry->second;
}

// A player sets several things in a row, which the desktop should hear of as one change.
void YNYonder::didChange() {
    // The flag is set only when the first test lets the change through, or it would block later
    // ones with no task queued. Once there is a player, withdrawn information is announced too.
    if ((!_player && !isPublished()) || std::exchange(_isAnnouncementPending, true))
        return;
    PNQueue::main().async([this] {
        // Cleared before announcing, so that a change made meanwhile queues another round.
        _isAnnouncementPending = false;
        if (!_player) {
            ensureQtApplication();
            _player = new MPRISPlayer(*this);
        }
        _player->announceChanges();
    });
}
