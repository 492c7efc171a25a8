/*
 * Animates keys of objects by setting interpolated values from a timer. Setting a key through an
 * animator settles the duration and curve from the current context and the object's own animation,
 * then either sets the value at once or hands an animation to the shared driver. The driver steps
 * all its animations together, setting each value on the target, and plans the next step
 * afterwards. Those setters may start or stop animations in turn, which the driver allows for
 * during a step.
 */
#include "platform/toolkit/PNAnimator.h"

#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNView.h"

#include <algorithm>

namespace {

constexpr double frameInterval = 1.0 / 60;

struct KeyAnimation {
    bool drives(const PNObject& object, std::string_view name) const {
        return key == name && target.lock().get() == &object;
    }

    // Weak, so an animation does not keep its target alive; one whose target has gone is dropped
    // at the next step.
    std::weak_ptr<PNObject> target;
    std::string key;
    PNValue from;
    PNValue to;
    double startTime = 0;
    double duration = 0;
    LMMediaTimingFunction timingFunction;
    /// Keeps the completions of the groups in which it began waiting.
    std::shared_ptr<void> completion;
};

/// Steps every running animation from one timer, which exists only while there is one.
class Driver {
public:
    static Driver& shared() {
        static auto& driver = *new Driver;
        return driver;
    }

    bool isAnimating(const PNObject& object, std::string_view key) const {
        return std::any_of(_running.begin(), _running.end(), [&](const auto& a) { return a->drives(object, key); });
    }

    void start(KeyAnimation animation) {
        _running.push_back(std::make_shared<KeyAnimation>(std::move(animation)));
        if (!_timer.isValid())
            scheduleStep();
    }

    // With sparesStepping, the animation whose value is being set right now stays, so a setter
    // that stops animations of its own key does not end the one that called it.
    void stop(const PNObject& object, std::string_view key, bool sparesStepping) {
        std::erase_if(_running, [&](const auto& animation) {
            return animation->drives(object, key) && !(sparesStepping && animation.get() == _stepping);
        });
        if (_running.empty())
            _timer.invalidate();
    }

private:
    void scheduleStep() {
        double delay = frameInterval;
        // The last step comes when an animation ends instead of a full frame later: with 5 ms
        // left, the delay is 0.005 and not 0.0167.
        for (const auto& animation : _running)
            delay = std::fmin(delay, animation->startTime + animation->duration - PNClock::now());
        _timer = _running.empty() ? PNTimer()
                                  : PNTimer::after(
                                        delay, [this] { step(); }, PNRunLoopMode::Common);
    }

    void step() {
        // Runs on every way out, after the setters, so the next delay counts the animations that
        // they started or stopped.
        const PNScopeExit next([this] { scheduleStep(); });
        const double now = PNClock::now();
        // Goes through a copy, because setters may change _running. The shared pointers keep a
        // removed animation valid until its turn is over.
        for (const auto& animation : std::vector(_running)) {
            // A setter may have stopped it.
            if (std::find(_running.begin(), _running.end(), animation) == _running.end())
                continue;
            const auto target = animation->target.lock();
            const double elapsed = now - animation->startTime;
            // A clock that has gone back also ends the animation. The small tolerance lets a timer
            // that fires a hair early count as the end, without one more tiny step.
            const bool isOver = !target || elapsed < 0 || elapsed >= animation->duration - 1e-6;
            // Removed before the last value is set, so the setter already finds the key at rest
            // and can start a new animation for it.
            if (isOver)
                std::erase(_running, animation);
            if (!target)
                continue;
            // The end uses exactly 1, whatever the curve answers. Halfway, 0.125 s into 0.25 s,
            // the curve is asked for its progress at 0.5.
            const double progress = isOver ? 1 : animation->timingFunction.progressAt(elapsed / animation->duration);
            const PNScopedValue stepping(_stepping, animation.get());
            target->setValueForKeyPath(LMInterpolate(animation->from, animation->to, progress), animation->key);
        }
    }

    std::vector<std::shared_ptr<KeyAnimation>> _running;
    const KeyAnimation* _stepping = nullptr;
    PNTimer _timer;
};

bool isAnimatable(const PNValue& value) {
    // A Boolean can count as a number but has nothing between its values, and an infinity or NaN
    // cannot be interpolated.
    if (value.isNumber())
        return !value.isBool() && std::isfinite(value.as<double>());
    return value.boxed<DWPoint>() || value.boxed<DWSize>() || value.boxed<DWRect>();
}

std::shared_ptr<LMBasicAnimation> ownAnimation(const PNObject& object, std::string_view key) {
    const auto* animatable = dynamic_cast<const PNAnimatable*>(&object);
    if (!animatable)
        return nullptr;
    return animatable->defaultAnimationForKey(key);
}

} // namespace

void PNAnimator::setValueForKey(const PNValue& value, std::string_view key) {
    const PNAnimationContext& context = PNAnimationContext::currentContext();
    double duration = context.duration;
    LMMediaTimingFunction timingFunction = context.timingFunction;
    if (const auto animation = ownAnimation(_target, key)) {
        // The object's own duration applies only when the context animates at all: a context of
        // 0.25 with an own duration of 1 gives 1, while a context of 0 stays 0.
        duration = animation->duration() > 0 && duration > 0 ? animation->duration() : duration;
        timingFunction = animation->timingFunction().value_or(timingFunction);
    }

    // Stopped before the value is read, so a new animation sets out from where the former one had
    // got to and the two never drive the key together.
    Driver::shared().stop(_target, key, false);
    const PNValue from = _target.valueForKeyPath(key);
    // Written as a negation so that a NaN duration also sets the value at once.
    if (!(duration > 0) || from == value || !isAnimatable(from) || !isAnimatable(value))
        return _target.setValueForKeyPath(value, key);
    Driver::shared().start({_target.weak_from_this(), std::string(key), from, value, PNClock::now(), duration,
                            timingFunction, LMTransaction::holdCompletion()});
}

bool PNAnimator::isAnimatingKey(std::string_view key) const {
    return Driver::shared().isAnimating(_target, key);
}

void PNAnimator::stopAnimatingKey(std::string_view key) {
    // Spares the animation that is being stepped, unlike setValueForKey, which replaces it as
    // well.
    Driver::shared().stop(_target, key, true);
}

PNViewAnimator::PNViewAnimator(PNView& view) : PNAnimator(view), _view(view) {}

void PNViewAnimator::setHidden(bool hidden) {
    _view.fadeToHidden(hidden);
}
