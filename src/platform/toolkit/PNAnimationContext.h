#pragma once

#include "platform/layers/LMMediaTimingFunction.h"

#include <functional>

/// How the changes made through animators are animated. Groups nest, and each starts with the settings of the one
/// around it:
///
///     PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
///         context.duration = 0.5;
///         view->animator().setAlphaValue(0);
///     }, ifAlive([this] { didFade(); }));
///
/// A group is also an `LMTransaction`, so its completion waits for the layer animations begun in it. Main thread.
class PNAnimationContext {
public:
    static constexpr double defaultDuration = 0.25;

    /// The innermost group. Outside every group, one with the default settings.
    static PNAnimationContext& currentContext();

    /// `completion` runs once every animation begun in the group has ended or been replaced, and never inside the call.
    static void runAnimationGroup(const std::function<void(PNAnimationContext&)>& changes,
                                  std::function<void()> completion = {});
    static void beginGrouping();
    static void endGrouping();

    /// Whether plain changes of frames are animated now.
    bool animatesImplicitly() const { return allowsImplicitAnimation && duration > 0; }

    double duration = defaultDuration;
    /// Lets views glide to the frames that they are given directly, or by layout.
    bool allowsImplicitAnimation = false;
    LMMediaTimingFunction timingFunction = LMMediaTimingFunction::easeInEaseOut();
};
