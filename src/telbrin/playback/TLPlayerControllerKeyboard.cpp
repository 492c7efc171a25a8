/*
 * Turns key events into playback commands and posts which kind of state they changed. An event can
 * be tested beforehand, and the key and its modifiers then select the command. The shuttle keys J,
 * K and L act in combination, so their state is kept between events and both their presses and
 * their releases have to arrive here. Menu items are validated by a key whose name is derived from
 * their action.
 */
#include "telbrin/playback/TLPlayerController.h"

namespace {
using Modifiers = PNEventModifierFlags;

constexpr double slowMotionRate = 0.5;

char32_t keyOf(const PNEvent& event) {
    // Capitals are folded to small letters, so Shift or Caps Lock does not disable the shuttle
    // keys.
    const char32_t key = event.keyCharacter();
    return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

bool isShuttleKey(char32_t key) {
    return key == 'j' || key == 'k' || key == 'l';
}

bool isPlaybackKey(char32_t key) {
    // The range test relies on the four arrow keys having consecutive codes, with up first and
    // right last.
    return (key >= PNUpArrowFunctionKey && key <= PNRightArrowFunctionKey) || key == PNHomeFunctionKey ||
           key == PNEndFunctionKey || key == ' ' || isShuttleKey(key);
}
} // namespace

std::string TLPlayerControllerQuerySelectorForActionSelector(std::string_view action) {
    // "seekChapterForward:" becomes "canSeekChapterForward". An action with a colon left after
    // this step takes more than one argument and has no query, so the result is empty.
    if (action.ends_with(':'))
        action.remove_suffix(1);
    if (action.empty() || action.find(':') != std::string_view::npos)
        return {};
    std::string query = "can" + std::string(action);
    if (char& initial = query[3]; initial >= 'a' && initial <= 'z')
        initial = static_cast<char>(initial - 'a' + 'A');
    return query;
}

bool TLPlayerController::validateUserInterfaceItem(const PNValidatedUserInterfaceItem& item) {
    const std::string query = TLPlayerControllerQuerySelectorForActionSelector(item.action());
    // The key is looked up first, so an action without a declared query leaves its item disabled
    // and its value is never asked for.
    return hasKey(query) && valueForKeyPath(query).as<bool>();
}

bool TLPlayerController::canHandleSelector(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const {
    if (!method)
        return false;
    switch (event.type) {
    case PNEventType::KeyDown:
    // The space key can be left out on request, so that another control may use it.
    case PNEventType::KeyUp: return isPlaybackKey(keyOf(event)) && !(shouldIgnoreSpaceKey && keyOf(event) == ' ');
    case PNEventType::ScrollWheel: return shouldHandleScrollWheel(event);
    // One possible direction is enough; the swipe's own direction is not looked at here.
    case PNEventType::Swipe: return canSeekChapterForward() || canSeekChapterBackward();
    default: return false;
    }
}

void TLPlayerController::keyDown(const PNEvent& event) {
    const bool hasOption = event.hasModifier(Modifiers::Option);
    std::optional<TLPlaybackStateChange> change;
    switch (const char32_t key = keyOf(event)) {
    // An event without a character is dropped and not passed on to the base class.
    case 0: break;
    case PNUpArrowFunctionKey:
        hasOption ? changeVolumeToMaximum() : increaseVolume();
        change = TLPlaybackStateChange::Volume;
        break;
    case PNDownArrowFunctionKey:
        hasOption ? changeVolumeToMinimum() : decreaseVolume();
        change = TLPlaybackStateChange::Volume;
        break;
    case PNLeftArrowFunctionKey: change = handleArrowKey(Direction::Backward, event.modifierFlags); break;
    case PNRightArrowFunctionKey: change = handleArrowKey(Direction::Forward, event.modifierFlags); break;
    case PNHomeFunctionKey: seekToBeginning(); break;
    case PNEndFunctionKey: seekToEnd(); break;
    case ' ':
        togglePlayback();
        change = TLPlaybackStateChange::Rate;
        break;
    // Shuttle keys post their own change, so it stays empty here and is not posted twice.
    default: isShuttleKey(key) ? handleShuttleKey(key, true, event.isARepeat) : Base::keyDown(event);
    }
    postEventChange(change, TLPlaybackEventType::Keyboard);
}

// Releases of the other playback keys end here, matching the presses that keyDown consumed; only
// foreign keys go on to the base class.
void TLPlayerController::keyUp(const PNEvent& event) {
    const char32_t key = keyOf(event);
    if (isShuttleKey(key))
        handleShuttleKey(key, false, event.isARepeat);
    else if (key != 0 && !isPlaybackKey(key))
        Base::keyUp(event);
}

std::optional<TLPlaybackStateChange> TLPlayerController::handleArrowKey(Direction direction, Modifiers modifiers) {
    const bool isForward = direction == Direction::Forward;
    if (modifiers == Modifiers::None) {
        isForward ? seekFrameForward() : seekFrameBackward();
        return TLPlaybackStateChange::Time;
    }
    if (modifiers == Modifiers::Option) {
        isForward ? seekToEnd() : seekToBeginning();
        return TLPlaybackStateChange::Time;
    }
    // Command counts with or without Option. Other combinations, such as Shift, do nothing and
    // give no change to post.
    if ((modifiers & ~Modifiers::Option) == Modifiers::Command) {
        scan(direction);
        return TLPlaybackStateChange::Rate;
    }
    return std::nullopt;
}

// The key's new state is stored before shuttle() reads all three. Releases go through it too:
// letting go of L while K is held pauses.
void TLPlayerController::handleShuttleKey(char32_t key, bool isDown, bool isRepeat) {
    (key == 'j' ? _shuttleKeys.j : key == 'k' ? _shuttleKeys.k : _shuttleKeys.l) = isDown;
    postEventChange(shuttle(isRepeat), TLPlaybackEventType::Keyboard);
}

// J plays backward and L forward, faster with each press, and K pauses. With K held, J and L step by a frame, or
// play in slow motion when they are held too.
std::optional<TLPlaybackStateChange> TLPlayerController::shuttle(bool isRepeat) {
    const auto changeRate = [this](double newRate) -> std::optional<TLPlaybackStateChange> {
        if (newRate == rate())
            return std::nullopt;
        setRate(newRate);
        return TLPlaybackStateChange::Rate;
    };
    const auto [j, k, l] = _shuttleKeys;
    // True when neither or both of J and L are down. K alone then pauses; otherwise the rate
    // stays, which is why playback goes on after L is released.
    if (j == l)
        return k && !j ? changeRate(0) : std::nullopt;

    const Direction direction = l ? Direction::Forward : Direction::Backward;
    // The enumerators' numbers serve as the sign of the rate.
    const double sign = static_cast<int>(direction);
    // The first press steps one frame and the repeats of a held key set the rate to 0.5 or -0.5.
    // Once that rate is reached, further repeats post nothing.
    if (k)
        return isRepeat ? changeRate(sign * slowMotionRate) : handleArrowKey(direction, Modifiers::None);
    // Holding a key does not speed playback up; only a new press does.
    if (isRepeat)
        return std::nullopt;
    // L at rate 0, 0.5 or -2 starts at 1; at 1 or more it scans faster. J mirrors this: at rate 1
    // the product is -1, so it turns to -1, and at -1 the product is 1, so it scans.
    if (sign * rate() < 1)
        return changeRate(sign);
    scan(direction);
    return TLPlaybackStateChange::Rate;
}

void TLPlayerController::postEventChange(std::optional<TLPlaybackStateChange> change, TLPlaybackEventType eventType) {
    if (!change)
        return;
    post(TLPlayerControllerDidChangePlaybackStateByHandlingEventNotification,
         {{std::string(TLPlayerControllerDidChangePlaybackStateByHandlingEventChangeKey), *change},
          {std::string(TLPlayerControllerDidChangePlaybackStateByHandlingEventTypeKey), eventType}});
}
