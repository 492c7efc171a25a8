/*
 * Connects changes of a layer's properties with the animations that show them. A setter calls
 * `beginImplicitAnimation` before it stores the new value; that asks `actionForKey` for an
 * animation, gives it a start value and hands it to the `Animations` object, which is created on
 * first use. Lookups never create that object, and answer from the stored values or with nothing.
 */
#include "platform/layers/LMLayer.h"
#include "platform/layers/LMState.h"
#include "platform/layers/LMTransaction.h"
#include "platform/layers/private/Animations.h"

#include <algorithm>

void LMLayer::addAnimation(std::shared_ptr<LMAnimation> animation, std::string_view key) {
    if (animation)
        animations().add(std::move(animation), key, false);
}

std::shared_ptr<LMAnimation> LMLayer::animationForKey(std::string_view key) const {
    return _animations ? _animations->find(key) : nullptr;
}

std::vector<std::string> LMLayer::animationKeys() const {
    return _animations ? _animations->keys() : std::vector<std::string>{};
}

void LMLayer::removeAnimationForKey(std::string_view key) {
    if (_animations)
        _animations->remove(key);
}

// The stored value is the base, which the animations then change in place. Rotation and contents
// fade are not stored properties, so they start from their values at rest, 0 and 1.
PNValue LMLayer::presentationValue(std::string_view key) {
    PNValue value = key == lm_detail::rotationKey       ? PNValue(0.0)
                    : key == lm_detail::contentsFadeKey ? PNValue(1.0)
                                                        : valueForKeyPath(key);
    if (_animations)
        _animations->apply(key, value);
    return value;
}

std::shared_ptr<LMBasicAnimation> LMLayer::actionForKey(std::string_view key) const {
    if (!_hasBeenShown || !compositor())
        return nullptr;
    const LMTransaction::Settings settings = LMTransaction::settings();
    const auto entry = _actions.find(key);
    const LMBasicAnimation* model = entry == _actions.end() ? nullptr : entry->second.get();
    // An entry in `_actions` outweighs both switches: a null one refuses the animation, and any
    // other wants it. A model without a positive duration takes the transaction's, so 0 with a
    // setting of 0.25 gives 0.25.
    const bool isWanted =
        entry == _actions.end() ? _animatesImplicitly || settings.animatesAllLayers : model != nullptr;
    const double duration = model && model->duration() > 0 ? model->duration() : settings.duration;
    if (!isWanted || settings.disablesActions || !(duration > 0))
        return nullptr;

    auto animation = PNMake<LMBasicAnimation>(std::string(key == "contents" ? lm_detail::contentsFadeKey : key));
    animation->setDuration(duration);
    animation->setTimingFunction(model && model->timingFunction() ? model->timingFunction() : settings.timingFunction);
    return animation;
}

void LMLayer::beginImplicitAnimation(std::string_view key) {
    const auto animation = actionForKey(key);
    if (!animation) {
        // A running implicit animation would go on leading to the value that is being replaced.
        if (_animations)
            _animations->removeIfImplicit(key);
        return;
    }
    if (key == "contents") {
        // The old picture travels with the animation, since the setter is about to overwrite
        // `_contents`.
        animation->setFromValue(0.0);
        animation->setValueForKey(_contents, "contents");
    } else {
        // Starting from what is on screen avoids a jump: an opacity shown as 0.4 on its way to 1,
        // and now set to 0, starts from 0.4.
        animation->setFromValue(presentationValue(key));
    }
    animations().add(animation, key, true);
}

bool LMLayer::isAnimatingKey(std::string_view key) const {
    return _animations && _animations->animate(key);
}

lm_detail::Animations& LMLayer::animations() {
    if (!_animations) {
        _animations = std::make_unique<lm_detail::Animations>([this](const LMAnimation& animation) {
            if (needsRedrawFor(animation))
                setNeedsRedraw();
            setNeedsFrame();
        });
    }
    return *_animations;
}

bool LMLayer::needsRedrawFor(const LMAnimation& animation) const {
    const auto keys = drawnKeys();
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view key) { return animation.animatesKey(key); });
}

const LMStates& LMLayer::states() const {
    static const LMStates none;
    return _states ? *_states : none;
}

void LMLayer::setStates(LMStates states) {
    _states = std::make_shared<const LMStates>(std::move(states));
}

const LMState* LMLayer::stateWithName(std::string_view name) const {
    // The first of several equal names wins. The pointer holds only until `setStates` replaces the
    // list.
    for (const LMState& state : states().states)
        if (state.name == name)
            return &state;
    return nullptr;
}
