/*
 * Raises the playback rate for single scans and for scans that are held. scan() works out the next
 * speed from the current rate and sets it once. beginScanning() saves the rate in _heldScan, steps
 * at once and lets timers go on stepping until endScanning() puts the saved rate back. Both
 * multiply the rate by the sign of the direction, choose a speed, and multiply by the sign again.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/playback/TLPlayer.h"
#include "platform/toolkit/PNApplication.h"
#include "telbrin/utilities/TLLogging.h"

// A *speed* is a rate as seen in the direction of the scan, so one rule serves both directions.
namespace {
constexpr double fastestSpeed = 60;
/// The modifier keys, without the bits that say where an event came from.
constexpr auto deviceIndependentFlags = PNEventModifierFlags::Shift | PNEventModifierFlags::Control |
                                        PNEventModifierFlags::Option | PNEventModifierFlags::Command;

// The first rung above the speed, so 1 gives 2 and 7 gives 10. From 60 on it wraps round to 2, and
// a negative speed, which is a move against the scan, gives 2 as well.
double nextLadderSpeed(double speed) {
    for (const double rung : {2.0, 5.0, 10.0, 30.0, fastestSpeed}) {
        if (speed < rung)
            return rung;
    }
    return 2;
}

// Adds 0.1 up to a limit of 2, so 1.5 gives 1.6, while 0 or a negative speed starts at 1.1. A
// speed of 2 or more stays as it is.
double nextFineSpeed(double speed) {
    return speed >= 2 ? speed : PNClamp(speed + 0.1, 1.1, 2);
}
} // namespace

// Goes by powers of two, so 2 gives 4 and 5 gives 8. A move of 4 or more the other way turns round
// at a lower power: -8 gives 4. The top step is 64, from 32, which lies past fastestSpeed and so
// ends the stepping of a held scan.
double TLPlayerControllerNextScanRate(double rate) {
    if (rate <= -4)
        return std::exp2(std::ceil(std::log2(-rate)) - 1);
    if (rate >= 2 && rate < fastestSpeed)
        return std::exp2(std::floor(std::log2(rate)) + 1);
    return 2;
}

void TLPlayerController::declareScanningKeys(PNKeys<Self>& keys) {
    keys.add("canScanForward", &Self::canScanForward).dependsOn("player.currentItem.canPlayFastForward");
    keys.add("canScanBackward", &Self::canScanBackward).dependsOn("player.currentItem.canPlayFastReverse");

    keys.action("scanForward:", &Self::scanForward);
    keys.action("scanBackward:", &Self::scanBackward);
    keys.action("beginScanningForward:", &Self::beginScanningForward);
    keys.action("endScanningForward:", &Self::endScanningForward);
    keys.action("beginScanningBackward:", &Self::beginScanningBackward);
    keys.action("endScanningBackward:", &Self::endScanningBackward);
}

bool TLPlayerController::canScanForward() const {
    const auto item = currentItem();
    return item && item->canPlayFastForward();
}

bool TLPlayerController::canScanBackward() const {
    const auto item = currentItem();
    return item && item->canPlayFastReverse();
}

void TLPlayerController::scan(Direction direction) {
    const double sign = static_cast<int>(direction);
    const PNEvent* event = PNApplication::shared().currentEvent();
    const bool isFine = event && (event->modifierFlags & deviceIndependentFlags) == PNEventModifierFlags::Option;
    const double next = sign * (isFine ? nextFineSpeed(sign * rate()) : nextLadderSpeed(sign * rate()));
    if (direction == Direction::Forward)
        TLAuditedLog("TLPlayerController - NextForwardScanRate: %f", next);
    else
        TLAuditedLog("NextReverseScanRate: %f", next);
    setRate(next);
}

std::vector<double> TLPlayerController::scanningDelays() const {
    if (hasEnabledVideo())
        return {5, 5, 5, 5, 5};
    if (hasEnabledAudio())
        return {2.5, 2, 1.5};
    return {};
}

void TLPlayerController::beginScanning(Direction direction) {
    // A second begin during a hold is ignored, or it would save the scan's own rate as the one to
    // restore.
    if (_heldScan || !(direction == Direction::Forward ? canScanForward() : canScanBackward()))
        return;
    _heldScan = HeldScan{direction, rate()};
    takeHeldScanStep();
}

void TLPlayerController::takeHeldScanStep() {
    const double sign = static_cast<int>(_heldScan->direction);
    const double speed = sign * rate();
    // This branch sets no timer, so it plans no further step.
    if (speed == 0)
        return setRate(sign * 0.5); // from a standstill, holding plays in slow motion

    // From rate 1 with video this gives 2 at once, then 4, 8, 16, 32 and 64 at intervals of five
    // seconds. Without delays the hold steps once.
    if (const auto delays = scanningDelays(); _heldScan->stepCount < delays.size()) {
        const Direction direction = _heldScan->direction;
        std::erase_if(_heldScanSteps, [](const PNTimer& step) { return !step.isValid(); });
        _heldScanSteps.push_back(
            PNTimer::after(delays[_heldScan->stepCount++], PNQueue::main(), ifAlive([this, direction] {
                               if (_heldScan && _heldScan->direction == direction)
                                   takeHeldScanStep();
                           })));
    }
    if (speed < fastestSpeed)
        setRate(sign * TLPlayerControllerNextScanRate(speed));
}

void TLPlayerController::endScanning(Direction direction) {
    if (!_heldScan || _heldScan->direction != direction)
        return;
    // Copied first, because the reset destroys the held scan.
    const double formerRate = _heldScan->formerRate;
    _heldScan.reset();
    setRate(formerRate);
}
