#pragma once

#include "platform/layers/LMMediaTimingFunction.h"
#include "platform/runtime/PNObject.h"

class LMAnimation;

class LMAnimationDelegate {
public:
    /// Comes once, later, through the main queue. `finished` is false when the animation was removed or replaced.
    virtual void animationDidStop(LMAnimation& animation, bool finished) = 0;

protected:
    ~LMAnimationDelegate() = default;
};

/// Whether an animation also shows its first value before it begins, and its last one after it ends.
enum class LMFillMode { Removed, Forwards, Backwards, Both };

/// Describes how what a layer shows changes over time; the layer's own values stay as they are. Set it up, then add
/// it to any number of layers and leave it unchanged. Main thread.
class LMAnimation : public PNObject {
    PN_OBJECT(LMAnimation, PNObject);

public:
    /// Seconds after the animation is added to a layer, or after its group begins.
    double beginTime() const { return _beginTime; }
    void setBeginTime(double seconds) { _beginTime = seconds; }
    /// 0 stands for the duration of the transaction in which the animation is added, or that of its group.
    double duration() const { return _duration; }
    void setDuration(double seconds) { _duration = seconds; }
    /// May be infinite.
    double repeatCount() const { return _repeatCount; }
    void setRepeatCount(double count) { _repeatCount = count; }
    /// Without one, the pace is linear, or that of the transaction for an implicit animation.
    const std::optional<LMMediaTimingFunction>& timingFunction() const { return _timingFunction; }
    void setTimingFunction(std::optional<LMMediaTimingFunction> function) { _timingFunction = function; }
    void setFillMode(LMFillMode mode) { _fillMode = mode; }
    std::shared_ptr<LMAnimationDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<LMAnimationDelegate> delegate) { _delegate = std::move(delegate); }

    /// Values of the owner's own, such as a tag by which a delegate tells its animations apart.
    PNValue valueForKey(std::string_view key) const { return PNValueForKey(_values, key); }
    void setValueForKey(PNValue value, std::string_view key) { _values[std::string(key)] = std::move(value); }

    virtual bool animatesKey(std::string_view key) const = 0;
    /// The seconds from the addition to the end.
    double endTime(double inheritedDuration) const;
    /// Changes `value`, which the layer would show for `key`, to what it shows `elapsed` seconds after the addition.
    void apply(std::string_view key, PNValue& value, double elapsed, double inheritedDuration) const;

protected:
    virtual void applyProgress(std::string_view key, PNValue& value, double progress, double duration) const = 0;

private:
    double _beginTime = 0;
    double _duration = 0;
    double _repeatCount = 1;
    std::optional<LMMediaTimingFunction> _timingFunction;
    LMFillMode _fillMode = LMFillMode::Removed;
    std::weak_ptr<LMAnimationDelegate> _delegate;
    PNDictionary _values;
};

/// Takes one key of a layer from one value to another. A value that is not set stands for the layer's own.
///
/// Beside the layer's keys there is "transform.rotation": radians, on top of the transform.
class LMBasicAnimation final : public LMAnimation {
    PN_OBJECT(LMBasicAnimation, LMAnimation);

public:
    explicit LMBasicAnimation(std::string keyPath = {}) : _keyPath(std::move(keyPath)) {}

    const std::string& keyPath() const { return _keyPath; }
    const PNValue& fromValue() const { return _fromValue; }
    void setFromValue(PNValue value) { _fromValue = std::move(value); }
    const PNValue& toValue() const { return _toValue; }
    void setToValue(PNValue value) { _toValue = std::move(value); }

    bool animatesKey(std::string_view key) const override { return key == _keyPath; }

private:
    void applyProgress(std::string_view key, PNValue& value, double progress, double duration) const override;

    std::string _keyPath;
    PNValue _fromValue;
    PNValue _toValue;
};

/// Runs animations side by side, on its own time.
class LMAnimationGroup final : public LMAnimation {
    PN_OBJECT(LMAnimationGroup, LMAnimation);

public:
    using Animations = std::vector<std::shared_ptr<LMAnimation>>;

    explicit LMAnimationGroup(Animations animations = {}) : _animations(std::move(animations)) {}

    const Animations& animations() const { return _animations; }

    bool animatesKey(std::string_view key) const override;

private:
    void applyProgress(std::string_view key, PNValue& value, double progress, double duration) const override;

    Animations _animations;
};

/// The value part of the way between two numbers, points, sizes, rectangles, colours, transforms, gradients or
/// meshes; exactly `to` at 1. Values of other kinds change to `to` at once.
PNValue LMInterpolate(const PNValue& from, const PNValue& to, double progress);
