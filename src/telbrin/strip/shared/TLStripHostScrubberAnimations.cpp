// The two transitions. Each is a list of motions, which also says where a change without animation leaves the layers.

#include "platform/layers/LMLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "telbrin/strip/shared/TLStripHostScrubber.h"

namespace {

// Written with 5.0, as 5 / 9 in integers would be 0.
constexpr double collapsedScale = 5.0 / 9;
constexpr DWPoint middleOfLeftEdge{0, 15};
constexpr double playButtonDrift = -5;
constexpr double hiddenScale = 0.98;
constexpr std::string_view appearDisappearKey = "appearAnimationGroup";

// Moves `origin` to zero, scales, and moves back, so `origin` itself stays put. About (0, 15) with
// 5/9, the point (90, 15) lands on (50, 15).
LMTransform3D scaleAbout(DWPoint origin, double factor) {
    const LMTransform3D toOrigin = LMTransform3DMakeTranslation(origin.x, origin.y);
    return toOrigin.inverted().then(LMTransform3DMakeScale(factor, factor)).then(toOrigin);
}

} // namespace

/// What one property of one layer does in a transition.
struct TLStripHostScrubber::Motion {
    /// Makes it the motion of the opposite transition.
    void reverse() {
        // Mirrors the time span too: 0 to 0.75 becomes 0.25 to 1, and 0.45 to 1 becomes 0 to 0.55.
        // The pace is kept as it is.
        std::swap(from, to);
        begin = 1 - begin - length;
    }

    /// Gives the layer its final value. A running animation hides that until it ends.
    void arrive() const {
        // Without this, setting the value could start an implicit animation of its own.
        const auto transaction = LMTransaction::withoutActions();
        layer->setValueForKeyPath(to, keyPath);
    }

    std::shared_ptr<LMAnimation> animation(double transitionDuration, bool interrupts) const {
        auto animation = PNMake<LMBasicAnimation>(std::string(keyPath));
        // An interrupting motion starts at the value now on screen, so this must be read before
        // the old animation is replaced.
        animation->setFromValue(interrupts ? layer->presentationValue(keyPath) : from);
        animation->setToValue(to);
        animation->setBeginTime(begin * transitionDuration);
        animation->setDuration(length * transitionDuration);
        animation->setTimingFunction(pace);
        // `arrive` has already given the layer its final value. The fill shows the starting value
        // until a delayed motion begins; an appearing view would otherwise be seen at full opacity
        // during the first half.
        animation->setFillMode(LMFillMode::Backwards);
        return animation;
    }

    std::shared_ptr<LMLayer> layer;
    std::string_view animationKey;
    std::string_view keyPath;
    PNValue from;
    PNValue to;
    /// As fractions of the transition.
    double begin = 0;
    // `begin` plus `length` must not exceed 1, or `reverse` would produce a negative start.
    double length = 1;
    std::optional<LMMediaTimingFunction> pace = std::nullopt;
};

// The identifier travels on the animation itself, which lets `isRunning` tell appearing from
// disappearing without another field.
void TLStripHostScrubber::follow(LMAnimation& animation, std::string_view identifier) {
    animation.setDelegate(PNWeak(this));
    animation.setValueForKey(identifier, _traits.animationIdentifierKey);
}

void TLStripHostScrubber::animationDidStop(LMAnimation& animation, bool) {
    // Compared by identity: the end of an animation that has since been replaced matches neither
    // pointer and changes nothing.
    if (&animation == _expandCollapseAnimation.get())
        finishExpandCollapse();
    else if (&animation == _appearDisappearAnimation.get())
        finishAppearDisappear(isRunning(_traits.disappearAnimation));
}

// Expanding and collapsing

void TLStripHostScrubber::setFrame(const DWRect& newFrame) {
    // Keeps the view alive to the end of the method, which goes on using members after the calls
    // below.
    const auto self = PNRetain(this);
    const double oldWidth = frame().width();
    Base::setFrame(newFrame);
    // Leaves if the form already fits the width: 72 counts as collapsed, 73 as expanded. As this
    // is the test's one place, allowing collapse again takes effect at the next `setFrame`.
    if (!_canCollapse || _isCollapsed == (frame().width() <= collapsedWidth))
        return;

    // Flipped first, because the motions and the resolver's use are derived from the new form.
    _isCollapsed = !_isCollapsed;
    const PNAnimationContext& context = PNAnimationContext::currentContext();
    // Passes the wider of the two widths: from 300 to 72 it is the old one, from 72 to 300 the new
    // one, so 300 both times.
    if (context.animatesImplicitly())
        animateExpandCollapse(_isCollapsed ? oldWidth : frame().width(), context.duration);
    else
        finishExpandCollapse();
}

/// Toward the form that the view now has. The controls shrink into the button, and what leaves begins to fade first.
std::vector<TLStripHostScrubber::Motion> TLStripHostScrubber::expandCollapseMotions() const {
    const auto &container = _containerView->layer(), &button = _collapsedRepresentation->layer();
    const auto eased = LMMediaTimingFunction::standard();
    const LMTransform3D identity = LMTransform3DIdentity;

    // Written for collapsing. The button starts at 9/5 = 1.8 while the container is at 1, and ends
    // at 1 with the container at 5/9, so their sizes keep the same ratio at both ends. The
    // container's transform must stay first and span the whole transition, since its end completes
    // it.
    std::vector<Motion> motions{
        {container, "containerViewTransform", "transform", identity, scaleAbout(middleOfLeftEdge, collapsedScale), 0, 1,
         eased},
        {button, "expandButtonTransform", "transform", scaleAbout(middleOfLeftEdge, 1 / collapsedScale), identity},
        {container, "containerViewOpacityGroup", "opacity", 1.0, 0.0, 0, 0.75},
        {button, "expandButtonOpacityGroup", "opacity", 0.0, 1.0, 0.45, 0.55},
    };
    if (const PNView* playButton = inlinePlayButton())
        motions.push_back({playButton->layer(), "playButtonTransform", "transform", identity,
                           LMTransform3DMakeTranslation(playButtonDrift, 0), 0, 1, eased});

    if (!_isCollapsed)
        for (Motion& motion : motions)
            motion.reverse();
    return motions;
}

void TLStripHostScrubber::animateExpandCollapse(double expandedWidth, double duration) {
    holdContainerAtWidth(expandedWidth);

    // Cleared so that the loop adopts the new first animation; the old one's end is then ignored.
    const bool interrupts = std::exchange(_expandCollapseAnimation, nullptr) != nullptr;
    for (const Motion& motion : expandCollapseMotions()) {
        const auto animation = motion.animation(duration, interrupts);
        // The first one lasts throughout.
        if (!_expandCollapseAnimation) {
            _expandCollapseAnimation = animation;
            follow(*animation, _traits.expandCollapseAnimation);
        }
        // The same key replaces the interrupted animation of this property.
        motion.layer->addAnimation(animation, motion.animationKey);
        motion.arrive();
    }
    // Both forms must be visible for the cross-fade; `finishExpandCollapse` hides one again.
    _containerView->setHidden(false);
    _collapsedRepresentation->setHidden(false);
    updateTimeResolver();
}

/// The controls are scaled as one picture, and must not be rearranged meanwhile.
void TLStripHostScrubber::holdContainerAtWidth(double width) {
    // Switched off before the fixed width goes on, as the two together would contradict each other
    // whenever the widths differ.
    _containerRightConstraint->setActive(false);
    _containerFixedWidthConstraint->setConstant(width);
    _containerFixedWidthConstraint->setActive(true);
    // Lays out at once in a group of its own, so the surrounding animated context does not animate
    // the rearrangement.
    PNAnimationContext::runAnimationGroup([this](PNAnimationContext& context) {
        context.allowsImplicitAnimation = false;
        context.duration = 0;
        _containerView->layoutSubtreeIfNeeded();
    });
}

// Serves both the end of an animation and a change without one, so it also removes what is still
// running. The pointer is cleared first, because `updateTimeResolver` at the end takes a set
// pointer for a running transition.
void TLStripHostScrubber::finishExpandCollapse() {
    _expandCollapseAnimation = nullptr;
    for (const Motion& motion : expandCollapseMotions()) {
        motion.layer->removeAnimationForKey(motion.animationKey);
        motion.arrive();
    }
    _containerView->setHidden(_isCollapsed);
    _collapsedRepresentation->setHidden(!_isCollapsed);
    _containerFixedWidthConstraint->setActive(false);
    _containerRightConstraint->setActive(true);
    updateTimeResolver();
}

// Appearing and disappearing

bool TLStripHostScrubber::isRunning(std::string_view appearDisappearIdentifier) const {
    return _appearDisappearAnimation &&
           _appearDisappearAnimation->valueForKey(_traits.animationIdentifierKey) == PNValue(appearDisappearIdentifier);
}

bool TLStripHostScrubber::isHidden() const {
    // While the view fades out, the base class still holds it as visible, so the running animation
    // has to answer.
    return isRunning(_traits.disappearAnimation) || Base::isHidden();
}

void TLStripHostScrubber::setHidden(bool hidden) {
    const PNAnimationContext& context = PNAnimationContext::currentContext();
    // Without animation the final state is set at once, cutting short a running transition. With
    // it, a repeated request in the same direction lets the running one continue.
    if (!context.animatesImplicitly())
        finishAppearDisappear(hidden);
    else if (!isRunning(hidden ? _traits.disappearAnimation : _traits.appearAnimation))
        animateAppearDisappear(hidden, context.duration);
}

/// The view leaves in the first half and comes in the second, so that two which swap places never overlap.
std::vector<TLStripHostScrubber::Motion> TLStripHostScrubber::appearDisappearMotions(bool hides) const {
    // Written for disappearing; reversed, both motions run from 0.5 to 1. The scale is about the
    // centre, so a view 300 wide shrinks to 294, by 3 on each side. Opacity starts from the view's
    // own `alphaValue`, not from 1.
    std::vector<Motion> motions{
        {layer(), appearDisappearKey, "transform", LMTransform3DIdentity, scaleAbout(bounds().center(), hiddenScale), 0,
         0.5},
        {layer(), appearDisappearKey, "opacity", alphaValue(), 0.0, 0, 0.5},
    };
    if (!hides)
        for (Motion& motion : motions)
            motion.reverse();
    return motions;
}

void TLStripHostScrubber::animateAppearDisappear(bool hides, double duration) {
    const std::vector<Motion> motions = appearDisappearMotions(hides);
    LMAnimationGroup::Animations animations;
    for (const Motion& motion : motions) {
        // The old group stays in its field until the loop is over, so both motions agree on
        // whether they interrupt.
        animations.push_back(motion.animation(duration, _appearDisappearAnimation != nullptr));
        motion.arrive();
    }
    _appearDisappearAnimation = PNMake<LMAnimationGroup>(animations);
    _appearDisappearAnimation->setDuration(duration);
    follow(*_appearDisappearAnimation, hides ? _traits.disappearAnimation : _traits.appearAnimation);
    layer()->addAnimation(_appearDisappearAnimation, appearDisappearKey);
    // Needed in both directions: a view that is disappearing has to stay drawn until
    // `finishAppearDisappear` hides it.
    Base::setHidden(false);
}

void TLStripHostScrubber::finishAppearDisappear(bool hides) {
    // From here on `isHidden` answers from the base class alone.
    _appearDisappearAnimation = nullptr;
    layer()->removeAnimationForKey(appearDisappearKey);
    for (const Motion& motion : appearDisappearMotions(hides))
        motion.arrive();
    Base::setHidden(hides);
}
