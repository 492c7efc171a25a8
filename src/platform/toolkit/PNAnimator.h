#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNObject.h"

class LMBasicAnimation;
class PNView;

/// An object whose keys a `PNAnimator` can drive, each with an animation of its own if it likes. Of that animation
/// the duration (when above 0) and the timing function count, in place of those of the `PNAnimationContext`.
class PNAnimatable {
public:
    virtual std::shared_ptr<LMBasicAnimation> defaultAnimationForKey(std::string_view) const { return nullptr; }

protected:
    ~PNAnimatable() = default;
};

/// Changes an object gradually, as the current `PNAnimationContext` says: `view->animator().setAlphaValue(0);`
///
/// It calls the key's real setter for every frame, and last with exactly the target. A new animation of a key takes
/// over from where the running one has got to. The object is held weakly meanwhile. Main thread.
class PNAnimator {
public:
    explicit PNAnimator(PNObject& target) : _target(target) {}

    /// Numbers, points, sizes and rectangles are animated. Other values are set at once, as is any for a duration of 0.
    void setValueForKey(const PNValue& value, std::string_view key);
    bool isAnimatingKey(std::string_view key) const;
    /// Leaves the key where it is. An animation's own call of the setter does not stop it, so a setter may call this.
    void stopAnimatingKey(std::string_view key);

    void setAlphaValue(double alpha) { setValueForKey(alpha, "alphaValue"); }
    void setFrame(const DWRect& frame) { setValueForKey(frame, "frame"); }

private:
    PNObject& _target;
};

/// A view's animator. These changes take effect at once, and only the picture follows gradually.
class PNViewAnimator : public PNAnimator {
public:
    explicit PNViewAnimator(PNView& view);

    /// Fades the view out or in.
    void setHidden(bool hidden);

private:
    PNView& _view;
};
