/*
 * Sets up a scrubber of either generation in a test strip, with one object serving as its model
 * and its delegate. Tests change the width, the visibility or the model through the bench, then
 * step the clock and look at buttons, slider and frames. The bench can be used directly or through
 * the parameterised fixture, which builds it once for each generation. On destruction it goes
 * through the recorded log for layout conflicts.
 */
#pragma once

#include "platform/toolkit/PNAnimationContext.h"
#include "support/runtime/TestClock.h"
#include "support/strip/StripHosts.h"
#include "support/toolkit/TestStrip.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/strip/keyband/TLKeybandScrubber.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubber.h"
#include "telbrin/strip/shared/TLStripExpandButton.h"
#include "telbrin/strip/shared/TLStripSlider.h"

#include <gmock/gmock.h>

// The labels by which button() finds the controls. They are the same in both generations, so a
// test can use them without asking which one it has.
inline constexpr const char* playLabel = "Play/pause";
inline constexpr const char* backLabel = "Skip back 30 seconds";
inline constexpr const char* aheadLabel = "Skip forward to the live broadcast";
inline constexpr const char* expandLabel = "Show timeline";

/// A host with every optional member, which is also the scrubber's delegate.
class ScrubberHost : public FullStripHost, public TLKeyrailScrubberDelegate, public TLKeybandScrubberDelegate {
    PN_OBJECT(ScrubberHost, FullStripHost);

public:
    TLStripHostMember optionalMembers() const override {
        // This mask is how a host says which optional members it has, so the flags belong with the
        // overrides below. Those of the base are kept.
        return Base::optionalMembers() | Member::AllowsPictureInPicturePlayback | Member::CanTogglePictureInPicture |
               Member::IsPictureInPictureActive | Member::TogglePictureInPicture;
    }
    bool allowsPictureInPicturePlayback() const override { return _allowsPicture; }
    // Works in one direction only; a test that needs the refusal relies on the initial value.
    void allowPictureInPicture() { assign("allowsPictureInPicturePlayback", _allowsPicture, true); }
    bool canTogglePictureInPicture() const override { return _canToggle; }
    void setCanTogglePictureInPicture(bool can) { assign("canTogglePictureInPicture", _canToggle, can); }
    bool isPictureInPictureActive() const override { return _isActive; }
    // Does not look at _canToggle, so a test sees it if the scrubber toggles when it may not.
    void togglePictureInPicture() override { assign("pictureInPictureActive", _isActive, !_isActive); }

    // Both generations leave the same word, which lets shared tests check for it without a
    // distinction.
    void keyrailScrubberExpandButtonTapped(TLKeyrailScrubber&) override { calls.push_back("expand"); }
    void keybandScrubberExpandButtonTapped(TLKeybandScrubber&) override { calls.push_back("expand"); }
    void keyrailScrubberPresentMediaSelectionViewControllerInPopover(
        TLKeyrailScrubber&, const std::shared_ptr<TLKeyrailMediaSelectionViewController>& list) override {
        present(list);
    }
    void keyrailScrubberDismissMediaSelectionPopover(TLKeyrailScrubber&) override { dismiss(); }

    // Both are empty until a test sets them, and calling an empty std::function throws. A test
    // that opens the option list has to fill them first.
    std::function<void(std::shared_ptr<PNViewController>)> present;
    std::function<void()> dismiss;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        // The names must match those given to assign() above, through which the changes are
        // announced.
        for (const auto key : {"allowsPictureInPicturePlayback", "canTogglePictureInPicture", "pictureInPictureActive"})
            keys.add(key);
    }

    bool _allowsPicture = false;
    bool _canToggle = true;
    bool _isActive = false;
};

/// A host's strip item with a scrubber 500 points wide, over 100 seconds. Every test also checks that its layout never
/// had a conflict.
class HostScrubberBench {
public:
    /// "Keyrail" or "Keyband".
    explicit HostScrubberBench(std::string_view generation) {
        // Any name other than "Keyrail" gives the Keyband scrubber.
        if (generation == "Keyrail")
            make<TLKeyrailScrubber>();
        else
            make<TLKeybandScrubber>();
        // The comparison does not yield a truth value: it builds a constraint, which is kept so
        // that setWidth() can change its constant later.
        width = scrubber->widthAnchor() == 500;
        width->setActive(true);
        setModel(host);

        const auto item = PNMake<PNCustomKeyrailItem>("scrubber");
        item->setView(scrubber);
        bar->setEscapeKeyReplacementItem(item);
        strip.show(bar);
    }

    // Runs while the log and the views still exist, and before the test's result is settled, so a
    // conflict still fails the test that caused it.
    ~HostScrubberBench() {
        for (const PNLogEntry& entry : log.entries())
            EXPECT_NE(entry.category, "Layout") << entry.message;
    }

    // Goes by key path and takes any object, or null. The bench's `host` is not changed by it, so
    // a test that wants the host to die must also reset that pointer.
    void setModel(const std::shared_ptr<PNObject>& model) {
        scrubber->setValueForKeyPath(model, "playbackControlsController");
        strip.update();
    }

    /// Runs `change` in an animation group of that duration, or without animation for 0.
    void animate(double duration, const std::function<void()>& change) {
        // Layout is forced while the group is still open. Left until later, the frames that follow
        // from the change would fall outside the group and would not be animated with it.
        PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
            context.duration = duration;
            context.allowsImplicitAnimation = true;
            change();
            scrubber->layoutSubtreeIfNeeded();
        });
    }
    void setWidth(double points, double duration = 0) {
        animate(duration, [&] { width->setConstant(points); });
    }
    void setHidden(bool hidden, double duration = 0) {
        animate(duration, [&] { scrubber->setHidden(hidden); });
    }
    void advance(double seconds) {
        clock.advance(seconds);
        strip.update();
    }

    /// Null unless it shows.
    std::shared_ptr<TLStripSlider> slider() const {
        // A pending layout may still decide which form shows, so it is carried out before the
        // search.
        scrubber->layoutSubtreeIfNeeded();
        const auto sliders = shownViews<TLStripSlider>(*strip.strip().contentView());
        return sliders.empty() ? nullptr : sliders.front();
    }
    std::shared_ptr<PNButton> button(std::string_view label) const { return strip.find<PNButton>(label); }
    /// In the scrubber's coordinates.
    DWRect frameOf(const std::shared_ptr<PNView>& view) const {
        return view->convertRectToView(view->bounds(), scrubber.get());
    }

    // Members are destroyed in reverse order, so the clock and the log, being declared first,
    // outlive the strip and the views.
    TestClock clock;
    LogRecorder log;
    TestStrip strip;
    // Made before the constructor's body runs, where make() already needs it as the delegate.
    std::shared_ptr<ScrubberHost> host = PNMake<ScrubberHost>();
    std::shared_ptr<PNKeyrail> bar = PNMake<PNKeyrail>();
    std::shared_ptr<TLStripHostScrubber> scrubber;
    std::shared_ptr<PNLayoutConstraint> width;

private:
    template <class Scrubber>
    void make() {
        // The delegate is set while the concrete type is known, as each generation takes its own
        // interface. ScrubberHost implements both.
        const auto view = PNMake<Scrubber>();
        view->setDelegate(host);
        scrubber = view;
    }
};

/// The bench, once for each generation.
class HostScrubberTest : public testing::TestWithParam<std::string>, protected HostScrubberBench {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so it can be read this early.
    HostScrubberTest() : HostScrubberBench(GetParam()) {}

    bool isKeyrail() const { return GetParam() == "Keyrail"; }
};

// With an empty prefix and the parameter as the suffix, tests get names such as
// HostScrubber.Name/Keyrail.
#define FOR_BOTH_GENERATIONS(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values("Keyrail", "Keyband"),                                           \
                             [](const auto& info) { return info.param; })
