/*
 * Turns the depth of two pressure-sensitive buttons into playback rates, and rates set elsewhere
 * back into depths. Each depth change goes through updateRateForIntegerValue, which opens a record
 * of the press, lets press() scan while the button is down, and decides at the release whether to
 * keep the rate, restore the former one or step up the controller's ladder. The flag
 * _isSettingRate keeps showRate from moving a button in answer to the rate that it has just set.
 */
#include "telbrin/controls/playback/TLScanButtons.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/playback/TLPlayerController.h"

#include <array>

namespace {

constexpr std::array<double, 6> rateForLevel{0, 2, 5, 10, 30, 60};
constexpr int deepestLevel = 5;
constexpr double longestClick = 0.5;

// Finds the deepest level whose rate does not exceed the speed: 7 gives level 2, since it lies
// between 5 and 10. Speeds up to 2 give 0, as do negative ones, which belong to the other button.
int levelForSpeed(double speed) {
    int level = deepestLevel;
    while (level > 0 && speed < rateForLevel.at(level))
        --level;
    return speed > 2 ? level : 0;
}

void stepUpLadder(TLPlayerController& controller, TLScanButtons::Direction direction) {
    if (direction == TLScanButtons::Direction::Forward)
        controller.scanForward();
    else
        controller.scanBackward();
}

} // namespace

double rateForMultiLevelAcceleratorButtonValue(int level) {
    return level >= 0 && level <= deepestLevel ? rateForLevel.at(level) : 0;
}

void TLScanButtons::updateRateForIntegerValue(TLPlayerController& controller, int level, Direction direction) {
    // Noted at the first event, before the press changes the rate: content playing at -5 goes on
    // at -1 afterwards, paused content at 0.
    if (!_press)
        _press = {.rateAfterwards = controller.isPlaying() ? std::copysign(1.0, controller.rate()) : 0};

    const PNEvent* event = PNApplication::shared().currentEvent();
    // With Option alone held, a press that has stayed light does not scan; its release takes one
    // step up the ladder.
    if (event && event->modifierFlags == PNEventModifierFlags::Option && !_press->hasGoneDeep) {
        _press.reset();
        if (level == 0)
            stepUpLadder(controller, direction);
        return;
    }
    // A key press is handled like a finished click at once, without waiting for a release.
    if (level > 0 && !(event && event->type == PNEventType::KeyDown))
        return press(controller, level, direction);

    // The record is cleared before the rate changes, so the next event starts a new press. A short
    // light click that raised the rate matches neither branch, which is what leaves it latched at
    // 2.
    const Press ended = *std::exchange(_press, std::nullopt);
    if (ended.hasGoneDeep || (ended.downTime && PNClock::now() - *ended.downTime > longestClick))
        setRate(controller, ended.rateAfterwards);
    else if (!ended.downTime)
        stepUpLadder(controller, direction);
}

// Needs an open press. A light forward press at rate 1 notes the time and sets 2; at rate 5 it
// changes nothing, so that its release steps up the ladder. Easing from level 2 back to 1 does
// slow the scan to 2, as the press has gone deep.
void TLScanButtons::press(TLPlayerController& controller, int level, Direction direction) {
    const double sign = direction == Direction::Forward ? 1 : -1;
    const double speed = rateForMultiLevelAcceleratorButtonValue(level);
    if (level > 1)
        _press->hasGoneDeep = true;
    else if (controller.rate() * sign < speed)
        _press->downTime = PNClock::now();
    else if (!_press->hasGoneDeep)
        return;
    setRate(controller, sign * speed);
}

void TLScanButtons::setRate(TLPlayerController& controller, double rate) {
    const PNScopedValue setting(_isSettingRate, true);
    controller.setRate(rate);
}

void TLScanButtons::showRate(double rate) const {
    if (_isSettingRate)
        return;
    if (backward)
        backward->setIntegerValue(levelForSpeed(-rate));
    if (forward)
        forward->setIntegerValue(levelForSpeed(rate));
}

// Without a controller both buttons keep their full depth.
void TLScanButtons::limitDepth(const TLPlayerController* controller) const {
    if (backward)
        backward->setMaxAcceleratorLevel(controller && controller->isAtMinTime() ? 1 : deepestLevel);
    if (forward)
        forward->setMaxAcceleratorLevel(controller && controller->isAtMaxTime() ? 1 : deepestLevel);
}
