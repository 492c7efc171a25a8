/*
 * Drives a capture view with scripted cameras and microphones and checks its controls, focus,
 * device menu, preview, sound, sessions and archiving. A test configures the view, calls `show` to
 * put it into the window with a style, and then acts through clicks, keys or the controller.
 * Recording begins by way of the delegate, whose `Host` starts the file output, and ends on a
 * thread outside the test clock, so a test that stops a recording calls `awaitIdle` before it goes
 * on. Controls are found by their accessibility labels, which change with the recording status and
 * the Option key.
 */
#include "telbrin/views/capture/TLCaptureView.h"

#include "platform/graphics/PNImage.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/media/CaptureDevices.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/MenuRows.h"
#include "support/toolkit/TestStrip.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/controls/capture/TLAudioLevelIndicatorView.h"
#include "telbrin/controls/capture/TLCaptureControlsRecordingViewController.h"
#include "telbrin/controls/container/TLMovableView.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

using Style = TLCaptureViewControlsStyle;
using Titles = std::vector<std::string>;

constexpr auto menuButton = "Camera and microphone";

// Plays the application, which decides where a recording goes: the view asks, and the delegate has
// to start the output itself. With `refuses` set it throws instead and nothing is started.
struct Host final : TLCaptureViewDelegate {
    void captureViewStartRecordingToFileOutput(TLCaptureView&, TLCaptureFileOutput& output) override {
        if (refuses)
            throw std::runtime_error("no room");
        output.startRecordingToOutputFileURL(PNURL::fileURL(makeTemporaryDirectory() + "/take.mp4"));
    }

    bool refuses = false;
};

/// A capture view of 640 × 360 over scripted devices, on the test clock. No test may leave constraints in conflict.
class CaptureView : public Test {
protected:
    // The mouse is kept away because a pointer over the controls would keep them on show. The view
    // enters the window in `show`, so a test can configure it before that.
    CaptureView() {
        window.moveMouseAway();
        view->setDelegate(host);
    }

    // This runs before the members are destroyed, so what the view and window log while they go is
    // not looked at.
    ~CaptureView() override {
        for (const PNLogEntry& entry : log.entries())
            EXPECT_NE(entry.category, "Layout") << entry.message;
    }

    // The view has to be in the window before it can become first responder, and it needs that for
    // the space bar to reach it.
    void show(Style style = Style::Inline) {
        view->setControlsStyle(style);
        window->setContentView(view);
        window->makeFirstResponder(view.get());
        finishAnimations();
    }

    void finishAnimations() {
        clock.advance(0.3);
        window.update();
    }

    TLCaptureController& controller() { return *view->captureController(); }

    // A missing control throws with its label, which ends the test with a clear message instead of
    // a null dereference. The reference lasts as long as the view keeps the control, since the
    // pointer found here is dropped on return.
    template <class View = PNButton>
    View& control(std::string_view label) {
        const auto found = shownView<View>(*view, label);
        if (!found)
            throw std::runtime_error("No control shows with the label " + std::string(label));
        return *found;
    }

    Titles shownButtons() {
        Titles labels;
        for (const auto& button : shownViews<PNButton>(*view))
            labels.push_back(button->accessibilityLabel());
        return labels;
    }

    /// Opens the device menu and answers its lines, of which "*" marks the chosen and "()" the disabled.
    Titles useMenu(std::string_view choice = {}) {
        Titles lines;
        const auto readAndChoose = [&] {
            // Wireless devices are looked for while the menu is open and no longer: this checks
            // the first half, and the check after the script the second.
            EXPECT_TRUE(TLCaptureDevice::discoversWirelessDevices());
            for (const auto& item : PNMenu::openMenu()->items()) {
                // The star is added before the brackets, so a chosen item that is disabled reads
                // "(Rear*)".
                const std::string title = item->title() + (item->state() == PNControlStateValue::On ? "*" : "");
                lines.push_back(item->isSeparatorItem() ? "-" : item->isEnabled() ? title : "(" + title + ")");
            }
            // Both branches close the menu, which the check on wireless discovery below relies on.
            if (choice.empty())
                window.pressKey(PNEscapeCharacter);
            else
                window.click(*menuRow(*PNMenu::openMenu(), choice));
        };
        // Reading and choosing are part of the script, because the menu is closed again once the
        // script is through.
        window.script({[&] { window.click(control(menuButton)); }, [&] { clock.advance(1); }, readAndChoose});
        settle();
        EXPECT_FALSE(TLCaptureDevice::discoversWirelessDevices());
        return lines;
    }

    /// The colour in the middle of the view after a camera has seen that one.
    PNColor previewAfter(ScriptedCaptureDevice& device, std::uint32_t color) {
        device.sendPicture(color);
        // The picture first has to arrive in the view and then be drawn; without both steps the
        // colour read would be that of an earlier picture.
        settle();
        window.update();
        return window.colorAt(view);
    }

    /// The recorder has a thread of its own, which the test clock does not wait for.
    void awaitIdle() {
        // Stop the recording before calling this, or the loop has no end.
        while (controller().isRecording())
            settle();
        window.update();
    }

    TestClock clock;
    LogRecorder log;
    // The order of these members counts: the two devices are plugged into `devices`, and the view
    // is made after them, so that it finds a camera and a microphone.
    CaptureDevices devices;
    CaptureDevices::Device camera = devices.addCamera("Front");
    CaptureDevices::Device microphone = devices.addMicrophone("Desk");
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<TLCaptureView> view = PNMake<TLCaptureView>();
    TestWindow window;
};

TEST_F(CaptureView, ShowsTheControlsOfItsStyleAndTakesTheFocusAlong) {
    show();
    EXPECT_THAT(shownButtons(), ElementsAre("Start recording", "Mute", menuButton));
    EXPECT_EQ(shownViews<TLAudioLevelIndicatorView>(*view).size(), 1);
    EXPECT_GT(shownViews<TLAudioLevelIndicatorView>(*view).at(0)->frame().width(), 400);
    const auto inlineSet = view->captureControlsViewController();
    // Setting the style that is already in force must keep the set of controls and not build
    // another.
    view->setControlsStyle(Style::Inline);
    EXPECT_EQ(view->captureControlsViewController(), inlineSet);

    view->setFloatingCaptureControlsMargin({.bottom = 150});
    show(Style::Floating);
    // The set that was replaced has to let go of the controller, even while someone still holds
    // that set, as the test does here.
    EXPECT_EQ(inlineSet->captureController(), nullptr);
    EXPECT_THAT(shownButtons(), UnorderedElementsAre("Mute", "Full volume", "Start recording", menuButton));
    EXPECT_TRUE(control("Start recording").isFirstResponder());
    EXPECT_EQ(Spot(control("Start recording")).location.x, Spot(view).location.x);
    // The panel is centred, (640 − 318) / 2 = 161, and its bottom lies 8 above the margin of 150.
    EXPECT_EQ(shownViews<TLMovableView>(*view).at(0)->frame(), DWRect(161, 158, 318, 75));
    // A new margin waits for the next set, and a negative one is refused only where that set is placed.
    view->setFloatingCaptureControlsMargin({.bottom = 0});
    finishAnimations();
    EXPECT_EQ(shownViews<TLMovableView>(*view).at(0)->frame(), DWRect(161, 158, 318, 75));
    view->setFloatingCaptureControlsMargin({.bottom = -9});
    // The property gives back what was set, even a negative margin. The set placed further down
    // ends up with 0.
    EXPECT_EQ(view->floatingCaptureControlsMargin().bottom, -9);
    view->setFloatingCaptureControlsMargin({.bottom = -8});
    show(Style::Inline);
    // Floating was already the style, so going by way of Inline is what makes the view build a new
    // set, which then reads the margin.
    show(Style::Floating);
    EXPECT_EQ(view->captureControlsViewController()->controlsContentViewMargin().bottom, 0);

    // The style is set without `show`, which would move the focus to the view. So the focus has to
    // pass from the record button to the menu button by itself.
    view->setControlsStyle(Style::InlineDeviceSelection);
    finishAnimations();
    EXPECT_THAT(shownButtons(), ElementsAre(menuButton));
    EXPECT_TRUE(control(menuButton).isFirstResponder());
    EXPECT_EQ(view->keyrail(), nullptr);

    // With this value for the style the view shows no buttons at all.
    show(Style(3));
    EXPECT_THAT(shownButtons(), IsEmpty());
}

TEST_F(CaptureView, RecordButtonFollowsTheStatusAndTheOptionKey) {
    for (const Style style : {Style::Inline, Style::Floating}) {
        show(style);
        // The cast holds for the two styles of this loop, whose sets both have a record button.
        const auto set =
            std::static_pointer_cast<TLCaptureControlsRecordingViewController>(view->captureControlsViewController());
        PNButton& button = *set->recordButton();
        // Checks how the button looks under the given modifiers before clicking it, and answers
        // the status that the click led to.
        const auto press = [&](const char* label, const char* image, PNEventModifierFlags modifiers = {}) {
            window.setModifiers(modifiers);
            EXPECT_EQ(button.accessibilityLabel(), label);
            EXPECT_EQ(button.image()->name(), image);
            // Compares two truths: the button is red exactly when it shows the record image, so a
            // red pause or stop button fails as well.
            EXPECT_EQ(isCloseTo(window.colorAt(button), {1, 0.23, 0.19}),
                      image == std::string("CaptureRecordTemplate"));
            window.click(button);
            return controller().status();
        };
        constexpr auto option = PNEventModifierFlags::Option;

        EXPECT_EQ(press("Start recording", "CaptureRecordTemplate"), TLCaptureStatus::Recording);
        EXPECT_EQ(press("Pause recording", "CapturePauseTemplate", option), TLCaptureStatus::Paused);
        // Option is still down here. In a paused recording it offers to stop, and once the next
        // press lets go of it the button offers to resume.
        EXPECT_EQ(button.accessibilityLabel(), "Stop recording");
        EXPECT_EQ(press("Resume recording", "CaptureRecordTemplate"), TLCaptureStatus::Recording);
        // The status is not compared, because the recorder finishes on its own thread and may or
        // may not be done by now.
        press("Stop recording", "CaptureStopTemplate");
        awaitIdle();

        // Set by hand, with no recording under way: a progress indicator takes the place of the
        // button and the red dot, and the menu is disabled.
        view->setFinishingRecording(true);
        EXPECT_TRUE(button.isHidden() && set->isRedDotHidden() && !control(menuButton).isEnabled());
        EXPECT_THAT(shownViews<PNProgressIndicator>(*view), SizeIs(1));
        view->setFinishingRecording(false);
        EXPECT_THAT(shownViews<PNProgressIndicator>(*view), IsEmpty());
    }
}

TEST_F(CaptureView, ForgetsTheOptionKeyWhenAnotherWindowTakesTheKeyboard) {
    show();
    window.pressKey(U' ');
    window.setModifiers(PNEventModifierFlags::Option);
    EXPECT_THAT(shownButtons(), Contains("Pause recording"));
    // The new window takes the keyboard, so the first one is never told that Option was released.
    // Unless the view forgets the key by itself, no button has the label "Stop recording" and the
    // next line throws.
    const TestWindow other;
    control("Stop recording").performClick();
    awaitIdle();
}

TEST_F(CaptureView, AClickInTheStripComesBeforeTheReleaseOfTheKeyThatFollowedIt) {
    TestStrip strip(view);
    strip->makeFirstResponder(view.get());
    finishAnimations();
    strip.click(strip.find("Start recording"));
    strip.setModifiers(PNEventModifierFlags::Option);
    // All three wait in the queue together, as they do on a busy machine.
    const DWPoint place = strip.strip().convertPointFromScreen(Spot(strip.find("Pause recording")).location);
    // The place was worked out while the button still offered to pause, and the events go into the
    // queue without being handled yet.
    PNApplication& application = PNApplication::shared();
    for (const PNEventType type : {PNEventType::LeftMouseDown, PNEventType::LeftMouseUp})
        application.postEvent({.type = type, .window = PNWeak(&strip.strip()), .locationInWindow = place});
    // The event names no modifiers, which makes it the release of Option.
    application.postEvent({.type = PNEventType::FlagsChanged, .window = strip.window()});
    strip.update();
    // Were the release handled first, the click would land on "Stop recording". That the button
    // offers to resume shows that the click still paused.
    ASSERT_NE(strip.find("Resume recording"), nullptr);
    controller().stopRecording();
    awaitIdle();
}

TEST_F(CaptureView, LeavesTheSpaceBarToTheButtonsWhileTheyCanBeReachedByKeys) {
    show();
    PNApplication::shared().setFullKeyboardAccessEnabled(true);
    // Runs even when an assertion below leaves the test early, so the setting does not reach other
    // tests.
    const PNScopeExit restore([] { PNApplication::shared().setFullKeyboardAccessEnabled(std::nullopt); });
    ASSERT_TRUE(view->isFirstResponder() && view->showsControlsPane());
    // The view itself has the focus and its controls show, yet the key does nothing, since with
    // full keyboard access the space bar belongs to the focused button.
    window.pressKey(U' ');
    EXPECT_EQ(controller().status(), TLCaptureStatus::Idle);

    PNApplication::shared().setFullKeyboardAccessEnabled(false);
    window.pressKey(U' ');
    EXPECT_EQ(controller().status(), TLCaptureStatus::Recording);
    control("stop recording").performClick();
    awaitIdle();
}

TEST_F(CaptureView, HandsTheFocusToItsButtonsWhenAScreenReaderIsHeardOfLate) {
    show();
    ASSERT_TRUE(view->isFirstResponder() && view->showsControlsPane());
    PNApplication& application = PNApplication::shared();
    // Switched on after the view is shown and focused, so the view has to notice the change and
    // pass its focus on.
    application.setAccessibilityEnhancedUserInterfaceEnabled(true);
    const PNScopeExit restore([&] { application.setAccessibilityEnhancedUserInterfaceEnabled(false); });
    EXPECT_TRUE(control("Start recording").isFirstResponder());
    // The space bar now presses the focused button, and the recording starts that way.
    window.pressKey(U' ');
    EXPECT_EQ(controller().status(), TLCaptureStatus::Recording);
    control("Stop recording").performClick();
    awaitIdle();
}

TEST_F(CaptureView, RecordsOnlyThroughADelegateWhichMayThrow) {
    show();
    host->refuses = true;
    // The delegate's exception must not get out of the key press: the view logs it with its
    // message and stays idle.
    window.pressKey(U' ');
    EXPECT_FALSE(controller().isRecording());
    EXPECT_EQ(log.count("*** TLCaptureView: ignoring exception 'no room' that raised during delegate method"), 1);

    // Taking the delegate away disables the button at once.
    view->setDelegate({});
    EXPECT_FALSE(control("Start recording").isEnabled());
    view->setDelegate(host);
    // This was the last owner, as the view does not keep its delegate alive. Nothing tells the
    // view of the loss, so the button can still be clicked, and the click is what finds no
    // delegate.
    host = nullptr;
    window.click(control("Start recording"));
    EXPECT_EQ(log.count("TLCaptureView delegate is nil."), 1);
}

TEST_F(CaptureView, ChoosesDevicesAndQualityFromItsMenu) {
    show();
    const auto rear = devices.addCamera("Rear");
    EXPECT_TRUE(isCloseTo(previewAfter(*camera, 0xFF0000), {1, 0, 0}, 0.1));
    EXPECT_THAT(useMenu("Rear"), ElementsAre("(Camera)", "Front*", "Rear", "-", "(Microphone)", "Desk*", "-",
                                             "(Quality)", "Low", "Medium", "High*"));
    EXPECT_EQ(view->videoDevice(), rear);
    // The camera that was left has to stop, and the preview has to come from the new one.
    EXPECT_FALSE(camera->isRunning());
    EXPECT_TRUE(isCloseTo(previewAfter(*rear, 0x0000FF), {0, 0, 1}, 0.1));

    useMenu("Low");
    EXPECT_EQ(view->session()->sessionPreset(), TLCaptureSessionPresetLow);

    // The given options take the place of Low, Medium and High in the menu.
    view->setCompressionOptions(
        {{{"identifier", "s"}, {"localizedName", "Small"}}, {{"identifier", "l"}, {"localizedName", "Large"}}});
    // The order matters: "l" is chosen first, so that the unknown identifier can be seen to keep
    // it. No identifier at all goes back to the first option, "s".
    for (const auto& [given, selected] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"l", "l"}, {"unknown", "l"}, {std::nullopt, "s"}}) {
        view->setSelectedCompressionOptionsIdentifier(given);
        EXPECT_EQ(view->selectedCompressionOptionsIdentifier(), selected);
    }
    controller().startRecording();
    // During a recording the devices are locked but still show which is chosen, while the quality
    // can be changed.
    EXPECT_THAT(useMenu(), ElementsAre("(Camera)", "(Front)", "(Rear*)", "-", "(Microphone)", "(Desk*)", "-",
                                       "(Quality)", "Small*", "Large"));
    controller().stopRecording();
    awaitIdle();
}

TEST_F(CaptureView, SaysWhatIsWrongWithItsDevices) {
    show();
    devices.unplug(camera);
    EXPECT_THAT(control<PNView>("Device error").toolTip(), HasSubstr("Front"));
    EXPECT_FALSE(control("Start recording").isEnabled());
    // Plugging in gives a new pointer, which the fixture must hold from here on. The view takes
    // the camera up again without a choice from the menu.
    camera = devices.plugInAgain(camera);
    EXPECT_EQ(shownView(*view, "Device error"), nullptr);
    EXPECT_TRUE(control("Start recording").isEnabled());
    EXPECT_TRUE(isCloseTo(previewAfter(*camera, 0x00FF00), {0, 1, 0}, 0.1));

    devices.unplug(camera);
    devices.unplug(microphone);
    // The earlier view had a camera to lose and named it. One made without any devices has no name
    // to give and says so in other words.
    view = PNMake<TLCaptureView>();
    view->setDelegate(host);
    show();
    EXPECT_NE(shownView(*view, "There is no connected camera."), nullptr);
    // Neither the key nor the click may start a recording without a camera.
    window.pressKey(U' ');
    window.click(control("Start recording"));
    EXPECT_FALSE(controller().isRecording());
}

TEST_F(CaptureView, KeepsThePictureInItsBoundsByItsGravity) {
    show();
    previewAfter(*camera, 0xFFFFFF);
    window->setContentSize({800, 800});
    const auto isLit = [&](double y) {
        // Measured close to the right edge. In the square window the picture fills the width and
        // keeps its shape, so a height of 600 lies within it and 790 in the empty band. Stretching
        // it reaches 790 too.
        return isCloseTo(window.colorAt({*view, {790, y}}), PNColor::whiteColor(), 0.1);
    };
    window.update();
    EXPECT_TRUE(isLit(600) && !isLit(790));
    view->setVideoGravity(TLLayerVideoGravityResize);
    window.update();
    EXPECT_TRUE(isLit(790));
}

TEST_F(CaptureView, SetsTheMonitoringVolume) {
    show();
    // The steps build on one another. With nothing remembered, leaving mute gives full volume;
    // muting at 0.6 remembers that value, and the last step brings it back.
    for (const auto& [before, after] : {std::pair{0.F, 1.F}, {0.6F, 0.F}, {0.F, 0.6F}}) {
        controller().setAudioPreviewVolume(before);
        control("Mute").performClick();
        EXPECT_EQ(controller().audioPreviewVolume(), after);
    }
    show(Style::Floating);
    window.click(control("Full volume"));
    EXPECT_EQ(controller().audioPreviewVolume(), 1);
    window.click(control("Mute"));
    // The volume is 0 after the mute, and the arrow key raises it by a tenth.
    window.pressKey(PNUpArrowFunctionKey);
    EXPECT_FLOAT_EQ(controller().audioPreviewVolume(), 0.1F);
}

TEST_F(CaptureView, StopsItsOwnSessionButNeverAHosts) {
    show();
    EXPECT_TRUE(camera->isRunning());
    window->setContentView(PNMake<PNView>());
    EXPECT_FALSE(camera->isRunning() || microphone->isRunning());
    show();
    // Coming back does not wait for the session: the camera is still off when the view shows, and
    // a progress indicator fills the gap.
    EXPECT_FALSE(camera->isRunning());
    EXPECT_THAT(shownViews<PNProgressIndicator>(*view), SizeIs(1));

    const auto session = PNMake<TLCaptureSession>();
    session->addOutput(PNMake<TLCaptureMovieFileOutput>());
    session->startRunning();
    // A session with both flags false is refused. With the first one alone it is taken and the
    // picture arrives, but the controls for sound stay away in either style.
    EXPECT_THROW(view->setSession(session, false, false), PNInternalInconsistencyException);
    view->setSession(session, true, false);
    EXPECT_TRUE(isCloseTo(previewAfter(*camera, 0xFF0000), {1, 0, 0}, 0.1));
    EXPECT_THAT(shownButtons(), ElementsAre("Start recording", menuButton));
    EXPECT_TRUE(control("Start recording").isEnabled());
    EXPECT_THAT(shownViews<TLAudioLevelIndicatorView>(*view), IsEmpty());
    show(Style::Floating);
    EXPECT_THAT(shownButtons(), UnorderedElementsAre("Start recording", menuButton));

    const std::weak_ptr<TLCaptureController> weakController = view->captureController();
    // Asked for so that the keyrail, too, is among the things that must not keep the controller
    // alive.
    view->keyrail();
    window->setContentView(PNMake<PNView>());
    view = nullptr;
    finishAnimations();
    EXPECT_TRUE(weakController.expired());
    // The view's own session stopped when it left the window, as checked above. One that was
    // handed to it belongs to the host and runs on, even after the view is gone.
    EXPECT_TRUE(session->isRunning());
}

TEST_F(CaptureView, LeavingAWindowAtOnceNeverSwitchesTheCameraOn) {
    const auto observation = view->observe("session", PNObserve::Initial | PNObserve::New, [] {});
    // The view enters and leaves before `settle` lets waiting work run, so a start that was put
    // off must find that it is no longer wanted.
    window->setContentView(view);
    window->setContentView(PNMake<PNView>());
    settle();
    EXPECT_FALSE(camera->isRunning());
}

TEST_F(CaptureView, HidesItsControlsWhileThereIsNoReasonToShowThem) {
    EXPECT_TRUE(view->showsControlsPane());
    show(Style::Floating);
    const auto panel = shownViews<TLMovableView>(*view).at(0);
    // With the pointer elsewhere the controls go after a few seconds. The panel must then not be
    // movable either, or an invisible panel could be dragged.
    clock.advance(3.5);
    EXPECT_TRUE(view->prefersUnobscuredContent() && !panel->isMovable());
    EXPECT_EQ(panel->superview()->alphaValue(), 0);

    // A pointer over the panel is a reason to stay, however long it rests there.
    window.moveMouse(panel);
    clock.advance(10);
    EXPECT_TRUE(view->showsControlsPane() && panel->isMovable());
    // A click beside the panel hides the controls at once, without the usual delay.
    window.click(window.at(20, 300));
    EXPECT_FALSE(view->showsControlsPane());

    // The overlay covers the point just clicked, (20, 300). Once it is named as a view that
    // prevents hiding, a pointer resting there keeps the controls on show.
    const auto overlay = PNMake<PNView>(DWRect(0, 280, 50, 50));
    view->addSubview(overlay);
    view->setNoHideAreaViews({overlay});
    window.moveMouse(overlay);
    clock.advance(10);
    EXPECT_TRUE(view->showsControlsPane());
}

TEST_F(CaptureView, ArchivesItsSettingsAndKeepsItsLayout) {
    view->setVideoGravity(TLLayerVideoGravityResize);
    // A negative and a very small margin show whether the archive keeps the values as they were
    // set.
    view->setFloatingCaptureControlsMargin({1, 2, -3, 1e-5});
    show(Style::InlineDeviceSelection);
    clock.advance(4);

    const auto copy = PNKeyedUnarchiver::unarchiveObject<TLCaptureView>(PNKeyedArchiver::archivedData(view));
    ASSERT_NE(copy, nullptr);
    for (const char* key : {"controlsStyle", "videoGravity", "floatingCaptureControlsMargin", "showsControlsPane"})
        EXPECT_EQ(copy->valueForKeyPath(key), view->valueForKeyPath(key)) << key;
    // The copy carries the settings, while the controls are left out of the archive.
    EXPECT_THAT(copy->subviews(), IsEmpty());
    window->setContentSize({800, 400});
    window.update();
    // The bar follows the new width with 6 points free on either side: 800 − 12 = 788. The margin
    // for floating controls has no part in this.
    EXPECT_EQ(shownViews<TLMovableView>(*view).at(0)->frame(), DWRect(6, 6, 788, 31));
}

TEST(AudioLevelIndicator, LightsPairsOfBarsFromTheMiddle) {
    const auto meter = PNMake<TLAudioLevelIndicatorView>(DWRect(0, 0, 100, 9));
    TestWindow window;
    window.contentView().addSubview(meter);
    // Levels outside 0 to 1 are clamped, so -1 lights nothing and 2 lights all 16 pairs. Half the
    // range lights 8, and a level that is not a number counts as full.
    for (const auto& [level, litPairs] : {std::pair{0.5, 8}, {-1.0, 0}, {2.0, 16}, {0.0, 0}, {PNNaN, 16}}) {
        meter->setDoubleValue(level);
        window.update();
        // The middle of the view lies between the two innermost bars, so its colour serves as the
        // ground that the bars are compared with.
        const double ground = window.colorAt(window.at(50, 4)).red();
        // Pairs are 3 points apart, counted outwards from 50: pair 0 is looked up at 51.5 and
        // 48.5, pair 15 at 96.5 and 3.5.
        for (int pair = 0; pair < 16; ++pair)
            for (const double x : {51.5 + 3 * pair, 48.5 - 3 * pair})
                EXPECT_EQ(std::abs(window.colorAt(window.at(x, 4)).red() - ground) > 0.3, pair < litPairs)
                    << level << " at " << x;
    }
}

} // namespace
