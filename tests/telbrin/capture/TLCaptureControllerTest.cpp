/*
 * Drives a capture controller through its work: building a session or taking a host's, recording,
 * metering, answering keys and searching for wireless devices. The fixture has one camera and one
 * microphone plugged in before a test begins. `record` feeds both of them while it moves the test
 * clock, and `press` sends a key and then settles. Where a test reads through `watch`, it checks
 * what observers were told, so a missing notification fails it just as a wrong value does.
 */
#include "CaptureTest.h"
#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "support/utilities/LogRecorder.h"

using namespace testing;
using enum TLCaptureStatus;

namespace {

struct CaptureController : CaptureTest {
    void record(double seconds) {
        // Rounding keeps the number of ticks exact where the division is not: 1.1 seconds make 22
        // ticks, 0.2 make 4.
        for (int tick = 0; tick < std::lround(seconds / 0.05); ++tick) {
            camera->sendPicture(0x808080);
            microphone->sendSound(0.5, 0.05);
            clock.advance(0.05);
        }
    }

    void press(char32_t key, PNEventModifierFlags modifiers = {}) {
        controller->keyDown(
            {.type = PNEventType::KeyDown, .modifierFlags = modifiers, .charactersIgnoringModifiers = {key}});
        settle();
    }

    CaptureDevices::Device camera = devices.addCamera();
    CaptureDevices::Device microphone = devices.addMicrophone();
};

TEST_F(CaptureController, BuildsARunningDefaultSessionOnFirstDemand) {
    const auto dimensions = watch("contentDimensions");
    const auto running = watch("captureSessionRunning");
    const auto fileOutput = watch("fileOutput");
    // Chosen before there is a session, this quality has to be kept and applied when one is built,
    // hence the low preset at the end.
    controller->setSelectedQualityItem(controller->captureQualityItems()[0]);
    EXPECT_FALSE(controller->sessionHasBeenSet()) << "Observing is no demand";
    EXPECT_TRUE(std::isnan(controller->contentDimensions().width));

    const auto session = controller->session();
    EXPECT_TRUE(camera->isRunning() && microphone->isRunning() && controller->canStartRecording());
    EXPECT_EQ(running(), true);
    EXPECT_EQ(fileOutput(), session->firstFileOutput());
    EXPECT_EQ(dimensions(), DWSize(320, 180));
    EXPECT_EQ(session->sessionPreset(), TLCaptureSessionPresetLow);
}

TEST_F(CaptureController, DropsOrHoldsBackADefaultSessionThatArrivesTooLate) {
    // Each of these comes after the session was requested and before `settle` lets the request
    // finish. The camera must then stay off, even if the controller is gone by that time.
    const std::pair<const char*, std::function<void()>> interruptions[] = {
        {"set", [&] { controller->setSession(nullptr, false, false); }},
        {"stopped", [&] { controller->stopDefaultSession(); }},
        {"destroyed", [&] { controller = nullptr; }},
    };
    for (const auto& [name, interrupt] : interruptions) {
        controller = PNMake<TLCaptureController>();
        controller->createDefaultSessionAndFileOutputAsynchronously();
        interrupt();
        settle();
        EXPECT_FALSE(camera->isRunning()) << name;
    }

    controller = PNMake<TLCaptureController>();
    // A second request while the first is pending must do no harm; neither has set a session until
    // `settle`.
    controller->createDefaultSessionAndFileOutputAsynchronously();
    controller->createDefaultSessionAndFileOutputAsynchronously();
    EXPECT_FALSE(controller->sessionHasBeenSet());
    settle();
    EXPECT_TRUE(camera->isRunning() && controller->isCaptureSessionRunning());

    controller = PNMake<TLCaptureController>();
    // Without a default configuration there is nothing to wait for: the session counts as set at
    // once, and is null.
    controller->setWantsDefaultConfiguration(false);
    controller->createDefaultSessionAndFileOutputAsynchronously();
    EXPECT_TRUE(controller->sessionHasBeenSet() && !controller->session());
}

TEST_F(CaptureController, StopsItsOwnSessionButNeverAHosts) {
    // The test begins and ends with one unused controller, so the two counts agree unless a
    // session or a replaced controller is kept alive. The inner block releases the test's own
    // references first.
    const std::size_t objectCount = PNObject::liveCount();
    {
        const auto own = controller->session();
        controller->setSession(nullptr, false, false);
        EXPECT_FALSE(own->isRunning() || camera->isRunning() || controller->isCaptureSessionRunning());

        const auto hosts = makeRunningSession();
        // The host's session must outlive both `stopDefaultSession` and the controller. It keeps
        // running, with the one output it came with and without any input left in it.
        controller->setSession(hosts, true, true);
        controller->stopDefaultSession();
        controller = PNMake<TLCaptureController>();
        EXPECT_TRUE(hosts->isRunning());
        EXPECT_THAT(hosts->inputs(), IsEmpty());
        EXPECT_THAT(hosts->outputs(), SizeIs(1));

        // Here the controller built the session itself, so destroying the controller has to stop
        // it.
        const auto second = controller->session();
        controller = PNMake<TLCaptureController>();
        EXPECT_FALSE(second->isRunning());
    }
    settle();
    EXPECT_EQ(PNObject::liveCount(), objectCount);
    EXPECT_FALSE(clock.hasTimers());
}

TEST_F(CaptureController, CanStartOnlyWhileEverythingIsInPlace) {
    const auto session = controller->session();
    const auto output = controller->fileOutput();
    const auto canStart = watch("canStartRecording");
    // Each entry takes away one condition for recording when given true and restores it when given
    // false, so the next one starts from a working state. The cast to void gives both arms of its
    // conditional the same type.
    const std::function<void(bool)> obstacles[] = {
        [&](bool on) { on ? session->stopRunning() : session->startRunning(); },
        [&](bool on) { controller->setDelegate(on ? nullptr : delegate); },
        [&](bool on) { controller->setFinishingRecording(on); },
        [&](bool on) { camera->setSuspended(on); },
        [&](bool on) { on ? devices.unplug(microphone) : void(devices.plugInAgain(microphone)); },
        [&](bool on) { on ? session->removeOutput(*output) : session->addOutput(output); },
    };
    for (const auto& setObstacle : obstacles) {
        // The distance from the start of the array is the index of the obstacle, which a failure
        // then reports.
        SCOPED_TRACE(&setObstacle - obstacles);
        setObstacle(true);
        EXPECT_EQ(canStart(), false);
        EXPECT_THROW(controller->startRecording(), PNInternalInconsistencyException);
        setObstacle(false);
        EXPECT_EQ(canStart(), true);
    }
}

TEST_F(CaptureController, SaysWhyThereIsNothingToPreview) {
    const auto text = watch("deviceDisabledDescription");
    // The microphone stays off throughout, but its message must wait until a session without video
    // is set.
    microphone->setSuspended(true);
    controller->setSession(makeRunningSession(), true, true);
    EXPECT_EQ(text(), nullptr) << "With video it speaks of the camera only";
    camera->setSuspended(true);
    EXPECT_EQ(text(), "The camera is off.");
    // The reasons go from the particular to the general: a selected camera that is off, then none
    // selected, then none connected.
    selection().setVideoDevice(nullptr);
    EXPECT_EQ(text(), "No camera selected.");
    devices.unplug(camera);
    EXPECT_EQ(text(), "There is no connected camera.");
    controller->setSession(makeRunningSession(), false, true);
    EXPECT_EQ(text(), "The microphone is off.");
    controller->setSession(nullptr, false, false);
    EXPECT_EQ(text(), nullptr);
}

TEST_F(CaptureController, FollowsARecordingWithStatusTimeAndSize) {
    controller->session();
    const auto status = watch("status");
    controller->startRecording();
    // The 22 ticks send 1.1 seconds, but while recording the time read trails behind: 0.94 to 1.06
    // is accepted. Once paused, it must be 1.1 almost exactly.
    record(1.1);
    EXPECT_EQ(status(), Recording);
    EXPECT_NEAR(controller->recordedTime(), 1, 0.06);

    controller->pauseRecording();
    record(1);
    EXPECT_EQ(status(), Paused);
    EXPECT_NEAR(controller->recordedTime(), 1.1, 0.01);
    EXPECT_THROW(controller->pauseRecording(), PNInternalInconsistencyException);

    controller->resumeRecording();
    // The second sent during the pause doesn't count, so the total is 1.1 + 0.5 = 1.6.
    record(0.5);
    const double time = controller->recordedTime();
    const std::int64_t size = controller->recordedFileSize();
    EXPECT_NEAR(time, 1.6, 0.06);
    EXPECT_GT(size, 0);

    controller->stopRecording();
    settle();
    // Once stopped, the controller shows no time and no size. While it is finishing, the last
    // values come back, and they vanish again afterwards. The matcher is needed because NaN never
    // equals itself.
    for (const bool isFinishing : {false, true, false}) {
        controller->setFinishingRecording(isFinishing);
        EXPECT_EQ(status(), isFinishing ? FinishingRecording : Idle);
        EXPECT_THAT(controller->recordedTime(), NanSensitiveDoubleEq(isFinishing ? time : PNNaN));
        EXPECT_EQ(controller->recordedFileSize(), isFinishing ? size : 0);
    }
}

TEST_F(CaptureController, FinishesARecordingThatLosesItsOutputSessionOrController) {
    // The first loss adds another output before it removes the current one, so that recording can
    // go on with that. Destroying the controller must come last, as the loop has none to start
    // afterwards.
    const std::function<void()> losses[] = {
        [&] {
            controller->session()->addOutput(PNMake<TLCaptureMovieFileOutput>());
            controller->session()->removeOutput(*controller->fileOutput());
        },
        [&] { controller->setSession(makeRunningSession(), true, true); },
        [&] { controller = nullptr; },
    };
    controller->setSession(makeRunningSession(), true, true);
    for (const auto& lose : losses) {
        SCOPED_TRACE(&lose - losses);
        controller->startRecording();
        record(0.2);
        lose();
        settle();
        EXPECT_TRUE(delegate->hasFinished);
        // Such a loss ends the recording in the ordinary way, without an error for the delegate.
        EXPECT_EQ(delegate->error, nullptr);
        EXPECT_TRUE(!controller || controller->canStartRecording());
    }
}

TEST_F(CaptureController, LogsWhatItsDelegateThrows) {
    // The percent sign in the message would be garbled if the text were itself taken as a format.
    struct Thrower final : TLCaptureControllerDelegate {
        void captureControllerStartRecordingToFileOutput(TLCaptureController&, TLCaptureFileOutput&) override {
            throw std::runtime_error("100% full");
        }
    };
    const auto thrower = std::make_shared<Thrower>();
    controller->setDelegate(thrower);
    controller->session();
    const LogRecorder log;
    controller->startRecording();
    EXPECT_EQ(log.count("ignoring exception '100% full'"), 1);
    // The exception must leave the controller ready for another attempt.
    EXPECT_TRUE(controller->canStartRecording());
}

TEST_F(CaptureController, MetersTheMicrophone) {
    controller->session();
    record(0.1);
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354; the expected level is twice
    // that, about 0.707.
    EXPECT_NEAR(controller->audioLevel(), 2 * 0.5 / std::sqrt(2), 0.01);
    microphone->sendSound(0, 1);
    clock.advance(0.04);
    EXPECT_LT(controller->audioLevel(), 0.001);

    // Brings the level up again, so that the zero below comes from losing the session and not from
    // the silence before.
    record(0.1);
    controller->setSession(nullptr, false, false);
    EXPECT_EQ(controller->audioLevel(), 0);
    EXPECT_FALSE(clock.hasTimers());
}

TEST_F(CaptureController, AnswersSpaceAndArrows) {
    // With Option the arrow goes straight to the end of the range, and the plain arrow after it
    // must not go beyond. Both come before the test asks for the session, whose preview output
    // must still have the volume 1. A plain step is 0.1.
    press(PNUpArrowFunctionKey, PNEventModifierFlags::Option);
    press(PNUpArrowFunctionKey);
    const auto monitor = controller->session()->firstAudioPreviewOutput();
    EXPECT_EQ(monitor->volume(), 1);
    press(PNDownArrowFunctionKey);
    EXPECT_FLOAT_EQ(monitor->volume(), 0.9);
    press(PNDownArrowFunctionKey, PNEventModifierFlags::Option);
    press(PNDownArrowFunctionKey);
    EXPECT_EQ(controller->audioPreviewVolume(), 0);

    // Space depends on the status: it starts when idle, resumes when paused, stops when recording,
    // and changes nothing while a recording is being finished.
    press(U' ');
    controller->pauseRecording();
    press(U' ');
    EXPECT_EQ(controller->status(), Recording);
    press(U' ');
    EXPECT_EQ(controller->status(), Idle);
    controller->setFinishingRecording(true);
    press(U' ');
    EXPECT_EQ(controller->status(), FinishingRecording);

    const auto handles = [&](PNEventType type, char32_t key, bool ignoresSpace) {
        return controller->canHandleSelector(&PNResponder::keyDown,
                                             {.type = type, .charactersIgnoringModifiers = {key}}, ignoresSpace);
    };
    // `ignoresSpace` excludes the space key alone; arrows are still handled, and key-up events
    // count as well as key-down.
    EXPECT_TRUE(handles(PNEventType::KeyDown, U' ', false) && handles(PNEventType::KeyUp, PNUpArrowFunctionKey, true));
    EXPECT_FALSE(handles(PNEventType::KeyDown, U' ', true) || handles(PNEventType::KeyDown, U'r', false) ||
                 handles(PNEventType::LeftMouseDown, U' ', false));
}

TEST_F(CaptureController, BalancesWirelessDiscovery) {
    std::vector<bool> switches;
    observations += PNNotificationCenter::defaultCenter().observe(
        TLCaptureWirelessDiscoveryDidChangeNotification, nullptr,
        [&](auto&) { switches.push_back(TLCaptureDevice::discoversWirelessDevices()); });
    const LogRecorder log;
    // The balance runs 1, 2, 1, 0, -1, 0. Discovery switches on at the first start and off at the
    // return to 0. The surplus stop is logged and still counted, so the last start merely makes up
    // for it and switches nothing.
    for (const bool starts : {true, true, false, false, false, true})
        starts ? controller->startDiscovingWirelessCaptureDevices() : controller->stopDiscovingWirelessCaptureDevices();
    EXPECT_THAT(switches, ElementsAre(true, false));
    EXPECT_EQ(log.count("must be counterbalanced"), 1);
}

} // namespace
