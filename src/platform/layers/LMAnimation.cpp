/*
 * Works out what an animated key shows at a given moment. `apply` turns the elapsed time into a
 * progress, or does nothing outside the running time unless the fill mode asks for it, and hands
 * the progress to `applyProgress`. A basic animation then interpolates between its two values,
 * while a group turns the progress back into seconds and calls `apply` on its members. The value
 * is passed by reference through all of this, so each animation builds on what the one before it
 * left there.
 */
#include "platform/layers/LMAnimation.h"

#include "platform/graphics/DWContext.h"
#include "platform/layers/LMMeshTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives exactly `from` at 0 and `to` at 1, and goes on along the same line for a progress outside
// that range.
double mix(double from, double to, double progress) {
    return std::lerp(from, to, progress);
}

DWPoint mix(DWPoint from, DWPoint to, double progress) {
    return {mix(from.x, to.x, progress), mix(from.y, to.y, progress)};
}

DWSize mix(DWSize from, DWSize to, double progress) {
    return {mix(from.width, to.width, progress), mix(from.height, to.height, progress)};
}

DWRect mix(const DWRect& from, const DWRect& to, double progress) {
    return {mix(from.origin, to.origin, progress), mix(from.size, to.size, progress)};
}

PNColor mix(const PNColor& from, const PNColor& to, double progress) {
    return from.blendedColor(progress, to);
}

DWAffineTransform mix(const DWAffineTransform& from, const DWAffineTransform& to, double progress) {
    return {mix(from.a, to.a, progress), mix(from.b, to.b, progress),   mix(from.c, to.c, progress),
            mix(from.d, to.d, progress), mix(from.tx, to.tx, progress), mix(from.ty, to.ty, progress)};
}

LMMeshTransform::Column mix(LMMeshTransform::Column from, LMMeshTransform::Column to, double progress) {
    return {mix(from.from, to.from, progress), mix(from.to, to.to, progress)};
}

// Lists of different lengths have no pairs to mix, so `to` comes back unchanged. The overloads for
// the elements must stand above this template: argument-dependent lookup does not reach into an
// unnamed namespace.
template <class Element>
std::vector<Element> mix(const std::vector<Element>& from, std::vector<Element> to, double progress) {
    if (from.size() == to.size())
        for (std::size_t index = 0; index < to.size(); ++index)
            to[index] = mix(from[index], to[index], progress);
    return to;
}

LMMeshTransform mix(const LMMeshTransform& from, const LMMeshTransform& to, double progress) {
    return {mix(from.columns, to.columns, progress)};
}

// Tries one type after another until both values hold it. Two values of different types match none
// and end at `to`.
template <class Type, class... Others>
PNValue mixAsOneOf(const PNValue& from, const PNValue& to, double progress) {
    if (from.boxed<Type>() && to.boxed<Type>())
        return mix(*from.boxed<Type>(), *to.boxed<Type>(), progress);
    if constexpr (sizeof...(Others) > 0)
        return mixAsOneOf<Others...>(from, to, progress);
    else
        return to;
}

} // namespace

PNValue LMInterpolate(const PNValue& from, const PNValue& to, double progress) {
    // Comes before any conversion, so the final value keeps its own type: a whole number is not
    // turned into a double.
    if (progress == 1)
        return to;
    if (from.isNumber() && to.isNumber())
        return mix(from.as<double>(), to.as<double>(), progress);
    return mixAsOneOf<DWPoint, DWSize, DWRect, PNColor, DWAffineTransform, std::vector<PNColor>, std::vector<double>,
                      LMMeshTransform>(from, to, progress);
}

// A begin time of 1, a duration of 0.5 and 3 repeats end at 2.5. Without a positive duration the
// end is the begin time, even for an infinite count, where 0 times infinity would give no number.
double LMAnimation::endTime(double inheritedDuration) const {
    const double duration = _duration > 0 ? _duration : inheritedDuration;
    return _beginTime + (duration > 0 ? duration * _repeatCount : 0);
}

void LMAnimation::apply(std::string_view key, PNValue& value, double elapsed, double inheritedDuration) const {
    if (!animatesKey(key))
        return;
    const double duration = _duration > 0 ? _duration : inheritedDuration;
    const auto fills = [this](LMFillMode mode) { return _fillMode == mode || _fillMode == LMFillMode::Both; };
    if (elapsed < _beginTime) {
        if (fills(LMFillMode::Backwards))
            applyProgress(key, value, 0, duration);
    } else if (elapsed < endTime(inheritedDuration)) {
        // The duration is above 0 here, since otherwise the end equals the begin time and this
        // branch is not reached. With a begin time of 1 and a duration of 0.5, an elapsed 2.2 is
        // 2.4 rounds in, so the fraction is 0.4.
        const double fraction = std::fmod((elapsed - _beginTime) / duration, 1);
        applyProgress(key, value, _timingFunction ? _timingFunction->progressAt(fraction) : fraction, duration);
    } else if (fills(LMFillMode::Forwards)) {
        applyProgress(key, value, 1, duration);
    }
}

void LMBasicAnimation::applyProgress(std::string_view, PNValue& value, double progress, double) const {
    // An end that is not set is `value` as it came in, which may already carry the effect of an
    // earlier animation.
    value = LMInterpolate(_fromValue.isNull() ? value : _fromValue, _toValue.isNull() ? value : _toValue, progress);
}

bool LMAnimationGroup::animatesKey(std::string_view key) const {
    return std::any_of(_animations.begin(), _animations.end(),
                       [key](const auto& animation) { return animation->animatesKey(key); });
}

// In a group of 2 seconds, a progress of 0.25 puts the members at 0.5 seconds. The group's timing
// function has already bent that progress, so it bends the members' time too. At progress 1 a
// member that lasts as long as the group has ended, and shows its last value only if it fills
// forwards itself.
void LMAnimationGroup::applyProgress(std::string_view key, PNValue& value, double progress, double duration) const {
    for (const auto& animation : _animations)
        animation->apply(key, value, progress * duration, duration);
}
