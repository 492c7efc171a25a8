#pragma once

#include <functional>
#include <memory>

class LMMediaTimingFunction;

/// How the changes made through animators are animated. Groups nest, and each starts with the settings of the one
/// around it:
///
///     PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
///         context.duration = 0.5;
///         view->animator().setAlphaValue(0);
///     }, ifAlive([this] { didFade(); }));
///
/// Main thread.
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
    /// The completions of this group and of those around it wait for as long as the answer is held.
    std::shared_ptr<void> delayCompletion() const { return _completion; }

    double duration = defaultDuration;
    /// Lets views glide to the frames that they are given directly, or by layout.
    bool allowsImplicitAnimation = false;
    /// Null eases in and out.
    std::shared_ptr<LMMediaTimingFunction> timingFunction;

private:
    struct Completion;

    std::shared_ptr<Completion> _completion;
};
