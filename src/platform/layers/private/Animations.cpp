/*
 * Keeps the running animations of a layer in the order they were added, at most one for a key.
 * Both the end timer and `remove` go through `stop`, which drops the entry together with its hold
 * on the transaction. Values are not stored but worked out from the clock whenever `apply` is
 * called.
 */
#include "platform/layers/private/Animations.h"

#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>
#include <cmath>

namespace lm_detail {

namespace {

void reportStop(const std::shared_ptr<LMAnimation>& animation, bool finished) {
    if (!animation->delegate())
        return;
    // The block keeps the animation alive, and asks for the delegate again because it may have
    // gone before the block runs.
    PNQueue::main().async([animation, finished] {
        if (const auto delegate = animation->delegate())
            delegate->animationDidStop(*animation, finished);
    });
}

} // namespace

// What still runs is reported as unfinished, and the listener is not called.
Animations::~Animations() {
    for (const Running& running : _running)
        reportStop(running.animation, false);
}

void Animations::add(std::shared_ptr<LMAnimation> animation, std::string_view key, bool isImplicit) {
    Running running{std::string(key), std::move(animation), PNClock::now(), LMTransaction::settings().duration,
                    isImplicit};
    // Keeps keys unique, as `position` finds only the first match. The replacement goes to the end
    // of the list and so applies on top.
    remove(running.key);
    // An endless animation must not keep its transaction from completing.
    if (const double end = running.animation->endTime(running.inheritedDuration); !std::isinf(end)) {
        running.transactionHold = LMTransaction::holdCompletion();
        running.endTimer = PNTimer::after(
            end, [this, key = running.key] { stop(key, true); }, PNRunLoopMode::Common);
    }
    _running.push_back(std::move(running));
    _didChange(*_running.back().animation);
}

void Animations::removeIfImplicit(std::string_view key) {
    if (const auto running = position(key); running != _running.end() && running->isImplicit)
        remove(key);
}

void Animations::stop(std::string_view key, bool finished) {
    const auto running = position(key);
    if (running == _running.end())
        return;
    // Held here because the entry may be the last owner, and the listener needs the animation
    // after the erase. `key` is not read after that either, as it may belong to the entry's own
    // timer.
    const auto animation = running->animation;
    reportStop(animation, finished);
    _running.erase(running);
    _didChange(*animation);
}

std::vector<Animations::Running>::const_iterator Animations::position(std::string_view key) const {
    return std::find_if(_running.begin(), _running.end(), [key](const Running& running) { return running.key == key; });
}

std::shared_ptr<LMAnimation> Animations::find(std::string_view key) const {
    const auto running = position(key);
    return running == _running.end() ? nullptr : running->animation;
}

std::vector<std::string> Animations::keys() const {
    std::vector<std::string> keys;
    keys.reserve(_running.size());
    for (const Running& running : _running)
        keys.push_back(running.key);
    return keys;
}

bool Animations::animate(std::string_view property) const {
    return std::any_of(_running.begin(), _running.end(),
                       [property](const Running& running) { return running.animation->animatesKey(property); });
}

void Animations::apply(std::string_view property, PNValue& value) const {
    // Read once, so that all animations are taken at the same moment.
    const double now = PNClock::now();
    for (const Running& running : _running)
        running.animation->apply(property, value, now - running.startTime, running.inheritedDuration);
}

} // namespace lm_detail
