/*
 * Changes a layer tree by applying the elements of a state one by one, and keeps for each a step
 * that takes it back. A change of state first plans its animations, while the old values are still
 * on screen. Then it undoes the former state, applies the new one, and adds the planned animations
 * last. Undoing comes before applying, so that the new steps remember the values of the tree in no
 * state.
 */
#include "platform/layers/LMStateController.h"

#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMTransaction.h"

#include <algorithm>

namespace {

using Kind = LMStateElement::Kind;
/// By the layer and the key that they change.
using Moves = std::map<std::pair<std::shared_ptr<LMLayer>, std::string>, std::shared_ptr<LMBasicAnimation>>;

/// Answers the step that takes the element back. It keeps alive only a layer that it must put back.
std::function<void()> apply(const LMStateElement& element, const std::shared_ptr<LMLayer>& target) {
    const auto onTarget = [weakTarget = element.target](std::function<void(LMLayer&)> step) {
        return [weakTarget, step = std::move(step)] {
            if (const auto layer = weakTarget.lock())
                step(*layer);
        };
    };
    const std::string& key = element.key;
    switch (element.kind) {
    case Kind::SetValue: {
        // If two elements set the same key, the second remembers the value of the first. With 0.4
        // set to 1 and then to 0.5, the steps must run backwards, to 1 and then to 0.4.
        const PNValue former = target->valueForKeyPath(key);
        target->setValueForKeyPath(element.value, key);
        return onTarget([=](LMLayer& layer) { layer.setValueForKeyPath(former, key); });
    }
    case Kind::AddAnimation:
        target->addAnimation(element.value.as<std::shared_ptr<LMAnimation>>(), key);
        return onTarget([=](LMLayer& layer) { layer.removeAnimationForKey(key); });
    case Kind::RemoveAnimation: {
        const auto former = target->animationForKey(key);
        target->removeAnimationForKey(key);
        return onTarget([=](LMLayer& layer) { layer.addAnimation(former, key); });
    }
    case Kind::AddElement: {
        const auto sublayer = element.value.as<std::shared_ptr<LMLayer>>();
        target->addSublayer(sublayer);
        return [=] { sublayer ? sublayer->removeFromSuperlayer() : void(); };
    }
    case Kind::RemoveElement: break;
    }
    // A layer that is in no superlayer has nowhere to go back to, so its step is empty.
    const auto superlayer = PNRetain(target->superlayer());
    if (!superlayer)
        return [] {};
    const LMLayer::Layers& siblings = superlayer->sublayers();
    // Found before the removal, so that the layer returns to its old depth among its siblings: the
    // third one goes back in at index 2.
    const std::size_t index = std::find(siblings.begin(), siblings.end(), target) - siblings.begin();
    target->removeFromSuperlayer();
    return [weakSuperlayer = std::weak_ptr(superlayer), target, index] {
        if (const auto layer = weakSuperlayer.lock())
            layer->insertSublayer(target, index);
    };
}

const LMStateTransition* transitionBetween(const LMState* from, const LMState* to, const LMLayer& layer) {
    const auto fits = [](const std::string& name, const LMState* state) {
        // No state has no name to compare, so only "*" fits it.
        return name == LMStateTransition::anyState || (state && state->name == name);
    };
    for (const LMStateTransition& transition : layer.states().transitions)
        if (fits(transition.fromState, from) && fits(transition.toState, to))
            return &transition;
    return nullptr;
}

/// The animations of a transition, starting from what is on screen now.
Moves movesOf(const LMStateTransition& transition, const LMState* from, const LMState* to, double speed) {
    Moves moves;
    const auto plan = [&](const LMStateTransitionElement& element) {
        const auto target = element.target.lock();
        if (!target)
            return;
        auto animation = PNMake<LMBasicAnimation>(element.key);
        // Only the start is set here. The layer itself has the new value by the time the animation
        // is added.
        animation->setFromValue(element.fromValue.isNull() ? target->presentationValue(element.key)
                                                           : element.fromValue);
        // Speed shortens the delay and the duration alike: at speed 2, a start at 0.1 and a
        // duration of 0.3 become 0.05 and 0.15.
        animation->setBeginTime(element.beginTime / speed);
        animation->setDuration((element.duration > 0 ? element.duration : transition.duration) / speed);
        animation->setTimingFunction(LMMediaTimingFunction::easeInEaseOut());
        // The layer has its new value at once, so without this fill that value would show during
        // the delay, before the animation starts from the old one.
        animation->setFillMode(LMFillMode::Backwards);
        moves[{target, element.key}] = std::move(animation);
    };
    // The keys of the former state count too, since they go back to their own values even if the
    // new state does not mention them.
    for (const LMState* state : {from, to})
        if (state)
            for (const LMStateElement& element : state->elements)
                if (element.kind == Kind::SetValue)
                    plan({element.target, element.key});
    // Planned last, so that an element of the transition replaces the default move for the same
    // layer and key.
    std::for_each(transition.elements.begin(), transition.elements.end(), plan);
    return moves;
}

} // namespace

// The answer points into the record, so what it shows changes with the next `setState` for this
// layer.
const LMState* LMStateController::stateOfLayer(const LMLayer& layer) const {
    const auto record = _records.find(layer.weak_from_this());
    return record != _records.end() && record->second.state ? &*record->second.state : nullptr;
}

void LMStateController::setState(const LMState* state, LMLayer& layer, double transitionSpeed) {
    const LMState* former = stateOfLayer(layer);
    const LMStateTransition* transition = transitionSpeed > 0 ? transitionBetween(former, state, layer) : nullptr;
    const Moves moves = transition ? movesOf(*transition, former, state, transitionSpeed) : Moves{};

    auto transaction = LMTransaction::withoutActions();
    // Copied before the record changes, because `state` may be an answer of `stateOfLayer` and
    // point into that very record.
    Record next{state ? std::optional(*state) : std::nullopt};
    Record& record = _records[layer.weak_from_this()];
    std::for_each(record.undoSteps.rbegin(), record.undoSteps.rend(), [](const auto& step) { step(); });
    if (next.state)
        for (const LMStateElement& element : next.state->elements)
            if (const auto target = element.target.lock())
                next.undoSteps.push_back(apply(element, target));
    record = std::move(next);

    for (const auto& [place, animation] : moves) {
        const auto& [target, key] = place;
        // Nothing is left to move if the start equals the new value, but an earlier animation
        // under this key must still not go on over it.
        if (animation->fromValue() == target->valueForKeyPath(key))
            target->removeAnimationForKey(key);
        else
            target->addAnimation(animation, key);
    }
}
