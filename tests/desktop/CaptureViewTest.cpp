/*
 * Works the capture view and the recorder example with clicks and keys on a test desktop, and
 * judges them by the movie files they leave. A private sound server supplies the microphones, and
 * test cameras supply the picture. In the view's tests the Take delegate names the file; the
 * example gets its path as an argument. Recordings are then probed for length, streams and sound,
 * and played to their end.
 */
#include "platform/graphics/DWImage.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLTestPatternCamera.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/capture/RecordingStopwatch.h"
#include "support/capture/RoomSound.h"
#include "support/media/CaptureDevices.h"
#include "support/media/ProbedMovie.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/controls/capture/TLAudioLevelIndicatorView.h"
#include "telbrin/views/capture/TLCaptureView.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

constexpr auto menuButton = "Camera and microphone";

// Plays just the tail of the file, after a seek to 0.3 s before its end: 4.7 for a file of 5 s.
// For a file shorter than 0.3 s the difference is negative, and fmax makes it 0. The ASSERT leaves
// this function alone, so the calling test goes on.
void expectPlayable(const std::string& path) {
    WatchedPlayer watched(PNURL::fileURL(path));
    ASSERT_TRUE(watched.waitUntilReady());
    EXPECT_TRUE(watched.seek(std::fmax(ProbedMovie(path).duration() - 0.3, 0)));
    EXPECT_TRUE(watched.playToEnd());
}

// Answers the view's request for a file by starting the output at a path in a temporary directory
// of its own. The fixture makes a new Take for each test, so recordings do not meet.
struct Take final : TLCaptureViewDelegate {
    void captureViewStartRecordingToFileOutput(TLCaptureView&, TLCaptureFileOutput& output) override {
        output.startRecordingToOutputFileURL(PNURL::fileURL(path));
    }

    const std::string path = makeTemporaryDirectory() + "/take.mp4";
};

/// Two cameras, and two microphones of which only the second hears a tone.
class CaptureViewOnDesktop : public Test {
protected:
    // The checks here are EXPECTs because GoogleTest's ASSERT macros return from the function,
    // which a constructor does not allow.
    CaptureViewOnDesktop() {
        server.addOutput("room", "Room");
        server.addMicrophone("desk", "Desk", "speakers");
        headset = server.addMicrophone("headset", "Headset", "room");
        // The device list learns of the server's microphones with a delay, so wait for the last
        // one added before going on.
        EXPECT_TRUE(waitUntil([] { return TLCaptureDevice::deviceWithUniqueID("headset") != nullptr; }));
        tone.emplace(commandToPlay(RoomSound::Tone));
        devices.addCamera("Dark");
        TLCaptureDevice::registerDevice(pattern);

        view->setDelegate(take);
        view->showControlsForAuxiliaryControl();
        window = desktop.showWindow(view, {1100, 400});
        window->makeFirstResponder(view.get());
        // Tests start from a controller that is ready to record; without this wait a first click
        // or key press could come too early.
        EXPECT_TRUE(waitUntil([&] { return controller().canStartRecording(); }));
    }

    TLCaptureController& controller() { return *view->captureController(); }

    /// Waits for the control to show.
    template <class View = PNView>
    static std::shared_ptr<View> control(PNView& root, std::string_view label) {
        // Throwing ends the test with the missing label in its message. Callers use the result at
        // once, so a null pointer would not do. Some callers drop the result and use this as a
        // mere wait.
        if (!waitUntil([&] { return shownView<View>(root, label) != nullptr; }))
            throw std::runtime_error("No control shows with the label " + std::string(label));
        root.layoutSubtreeIfNeeded();
        return shownView<View>(root, label);
    }

    bool labelChanges(PNView& root, std::string_view label) {
        const auto field = control<PNTextField>(root, label);
        // The text is copied when the lambda is made, before the wait starts, so one change after
        // that moment is enough.
        return waitUntil([&, before = field->stringValue()] { return field->stringValue() != before; });
    }

    /// Records, pauses, resumes and stops with the button in `root`, and checks the file.
    void recordTwoStretches(PNView& root, const std::vector<std::string>& pauseKeys) {
        RecordingStopwatch stopwatch(controller());
        // Notes the moment at which a click takes effect. For a button in the test's own window
        // the right side is false, so the mouse event counts; for one in the strip it is true, so
        // the event from touch counts. Counting both would note one click twice.
        const auto monitor = PNApplication::shared().monitorEvents(PNEventMask::LeftMouseUp, [&](const PNEvent& event) {
            // In the strip each click comes again as a finger's, and it is that one which acts.
            if (event.isFromTouch == (root.window() != window.get()))
                stopwatch.willAct();
            return false;
        });
        // Sends the same xdotool command for each key. "keydown" and "keyup" enclose the click on
        // Pause, so the keys are held from before the button is looked for until after it is
        // clicked.
        const auto holdKeys = [&](const char* command) {
            for (const std::string& key : pauseKeys)
                desktop.xdotool({command, key});
        };

        desktop.click(control(root, "Start recording"));
        control(root, "Stop recording");
        EXPECT_TRUE(labelChanges(root, "Recording time") && labelChanges(root, "Recording size"));
        // The microphone's button is gone while recording; the strip's test checks that it returns
        // afterwards.
        EXPECT_EQ(shownView(root, "Headset"), nullptr);
        // More than a second in the first stretch leaves enough sound for the frequency check
        // below, which looks at the first 0.75 s.
        EXPECT_TRUE(waitUntil([&] { return controller().recordedTime() > 1; }));
        holdKeys("keydown");
        desktop.click(control(root, "Pause recording"));
        holdKeys("keyup");
        const auto resume = control(root, "Resume recording");
        // Stay paused for a second, so that a file which kept the pause would be clearly longer
        // than the two stretches.
        runFor(1);
        desktop.click(resume);
        const auto stop = control(root, "Stop recording");
        EXPECT_TRUE(labelChanges(root, "Recording time") && stopwatch.waitForDevices());
        desktop.click(stop);
        // Waits for the button to turn back before the file is opened.
        control(root, "Start recording");

        const ProbedMovie movie(take->path);
        stopwatch.expectLength(movie.duration());
        const std::vector<float> sound = movie.sound();
        // Must stop here on too few samples, as a subspan beyond the end is undefined. At 48000
        // samples a second the check skips the first 0.25 s (12000) and measures the next 0.5 s
        // (24000), which ends at sample 36000. The tone may lie between 400 and 480 Hz.
        ASSERT_GE(sound.size(), 36000);
        EXPECT_NEAR(toneFrequency(std::span(sound).subspan(12000, 24000), 48000), 440, 40);
        expectPlayable(take->path);
    }

    // Members are destroyed from the last to the first: the window and the view go before the
    // desktop, and the tone's program before the sound server it plays to.
    PrivateSoundServer server;
    int headset = 0;
    // Empty until the constructor has added the "room" output, because a plain member would start
    // its program before the constructor's body runs.
    std::optional<ChildProcess> tone;
    TestDesktop desktop;
    CaptureDevices devices;
    std::shared_ptr<TLCaptureDevice> pattern = PNMake<TLTestPatternCamera>(TLCaptureDeviceFormat{640, 360});
    std::shared_ptr<Take> take = std::make_shared<Take>();
    std::shared_ptr<TLCaptureView> view = PNMake<TLCaptureView>();
    std::shared_ptr<PNWindow> window;
};

TEST_F(CaptureViewOnDesktop, RecordsFromTheDevicesChosenInItsMenu) {
    const auto meter = shownViews<TLAudioLevelIndicatorView>(*view).at(0);
    // Looks at two neighbouring pixels near the meter's middle and is content if one is red, so a
    // dark pixel between lit parts does not decide.
    const auto meterIsLit = [&] {
        return desktop.colorAt(Spot(meter).offsetBy(2, 0)).red() > 0.6 ||
               desktop.colorAt(Spot(meter).offsetBy(1, 0)).red() > 0.6;
    };
    // The silent microphone comes first and must bring the meter to 0. That way the level seen
    // later can only have come with the change to the headset.
    ASSERT_TRUE(desktop.chooseFromMenu(control(*view, menuButton), "Desk"));
    EXPECT_TRUE(waitUntil([&] { return meter->doubleValue() == 0 && !meterIsLit(); }));
    for (const std::string& title : {std::string("Headset"), pattern->localizedName(), std::string("Low")})
        ASSERT_TRUE(desktop.chooseFromMenu(control(*view, menuButton), title)) << title;
    // Takes a level from 0.657 to 0.757, and asks for the drawn meter as well as its value.
    EXPECT_TRUE(waitUntil([&] { return std::abs(meter->doubleValue() - 0.707) < 0.05 && meterIsLit(); }));
    EXPECT_TRUE(waitUntil([&] { return !isCloseTo(desktop.colorAt(view), PNColor::blackColor(), 0.2); }));

    // With Alt alone, this window manager would take the click for itself.
    recordTwoStretches(*view, {"alt", "ctrl"});
    // The pattern camera delivers 360 lines, so 240 in the file shows that the choice of "Low"
    // reached the recording.
    EXPECT_EQ(ProbedMovie(take->path).entries("stream=height", "v"), "240");
}

TEST_F(CaptureViewOnDesktop, RecordsFromTheDevicesChosenInTheStrip) {
    const auto strip = PNMake<PNKeyrailWindow>();
    strip->showBelow(*window);
    // The strip has to be painted before its buttons are looked for and clicked.
    ASSERT_TRUE(waitUntil([&] { return strip->paintedPixelCount() > 0; }));
    PNView& bar = *strip->contentView();
    for (const std::string& title : {std::string("Desk"), std::string("Headset"), pattern->localizedName()}) {
        desktop.click(control(bar, title));
        EXPECT_TRUE(waitUntil([&] {
            // The list mixes microphones and a camera, so a title may turn up as either device.
            return view->audioDevice()->localizedName() == title || view->videoDevice()->localizedName() == title;
        })) << title;
    }
    EXPECT_TRUE(waitUntil([&] { return view->isReadyForDisplay() && controller().audioLevel() > 0.5; }));

    recordTwoStretches(bar, {"alt"});
    EXPECT_NE(control(bar, "Headset"), nullptr);
}

TEST_F(CaptureViewOnDesktop, ShowsThatTheMicrophoneWasUnplugged) {
    for (const std::string& title : {std::string("Headset"), pattern->localizedName()})
        ASSERT_TRUE(desktop.chooseFromMenu(control(*view, menuButton), title));
    // The constructor made the view first responder, so the space bar reaches it and starts the
    // recording.
    desktop.pressKey("space");
    // Let more than a second be recorded first, so that there is something to play after the
    // microphone has gone.
    ASSERT_TRUE(waitUntil([&] { return controller().recordedTime() > 1; }));

    server.unplug(headset);
    // control() waits for the error to show; its tool tip has to name the device that is missing.
    EXPECT_THAT(control(*view, "Device error")->toolTip(), HasSubstr("Headset"));
    const auto button = control<PNControl>(*view, "Start recording");
    EXPECT_FALSE(button->isEnabled());
    expectPlayable(take->path);

    // The same identifier comes back, and the button held since the error must become enabled
    // again without a new choice in the menu.
    server.addMicrophone("headset", "Headset", "room");
    EXPECT_TRUE(waitUntil([&] { return button->isEnabled() && !shownView(*view, "Device error"); }));
}

// Runs the built recorder as a separate process and reaches it from outside: through its window,
// its exit status, its error output and its file.
class ExampleRecorder : public Test {
protected:
    /// Presses the space bar in the program's window, and waits until the first fragment is whole on the disk.
    [[nodiscard]] bool startRecording(const ChildProcess& program, const std::function<bool()>& isReady) {
        // With --sync xdotool waits until the window exists. It may print several identifiers, one
        // to a line, and the first is taken.
        const std::string id =
            desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(program.id())});
        desktop.xdotool({"windowactivate", "--sync", id.substr(0, id.find('\n'))});
        // The test says what readiness looks like, since a space bar pressed before the recorder
        // has its input would start nothing.
        if (!waitUntil(isReady, 60))
            return false;
        desktop.pressKey("space");
        return waitUntil([&] { return !filesIn(directory).empty() && ProbedMovie(output).duration() > 1.5; }, 60);
    }

    const std::string recorder = buildPath("bin/telbrin-recorder");
    const std::string directory = makeTemporaryDirectory();
    const std::string output = directory + "/take.mp4";
    PrivateSoundServer server;
    TestDesktop desktop;
};

TEST_F(ExampleRecorder, TakesScreenshotsAndRefusesAFileThatExists) {
    const std::string png = directory + "/window.png";
    ASSERT_EQ(runProgram({recorder, "--test-camera", "--strip", "--screenshot", png, output}).status, 0);
    const std::string bytes = readFile(png);
    const auto picture = DWImage::imageWithData(PNData(bytes.begin(), bytes.end()));
    // The picture holds the window's 540 rows and the strip's height on top of that.
    EXPECT_EQ(picture->height(), 540 + PNKeyrailWindow::height);
    // Two places in one row must differ in colour, which an evenly filled picture would not pass.
    EXPECT_FALSE(isCloseTo(picture->colorAt(200, 100), picture->colorAt(700, 100), 0.2));

    // An existing output is a failure (1) and its bytes stay; an unknown controls style is a usage
    // error (2).
    EXPECT_EQ(runProgram({recorder, "--test-camera", png}).status, 1);
    EXPECT_EQ(readFile(png), bytes);
    EXPECT_EQ(runProgram({recorder, "--controls", "all", output}).status, 2);
}

TEST_F(ExampleRecorder, FinishesItsRecordingWhenItsWindowIsClosed) {
    server.addMicrophone("desk", "Desk", "speakers");
    ChildProcess program({recorder, "--audio", output});
    // The recorder is ready once the sound server lists a stream named "Capture", that is, once it
    // listens to the microphone.
    const auto listens = [&] {
        return server.control({"list", "source-outputs"}).find("\"Capture\"") != std::string::npos;
    };
    ASSERT_TRUE(startRecording(program, listens)) << program.errors();
    desktop.pressKey("alt+F4");
    // Closing the window during a recording must still finish the file: status 0, a sound stream
    // alone, and playable to the end.
    EXPECT_EQ(program.waitForExit(), 0) << program.errors();
    EXPECT_EQ(ProbedMovie(output).entries("stream=codec_type"), "audio");
    expectPlayable(output);
}

TEST_F(ExampleRecorder, ShowsThatTheDiskIsFull) {
    // Writing past a file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and the recorder can report it.
    ChildProcess program({"env", "--ignore-signal=XFSZ", recorder, "--test-camera", output});
    const auto showsGreenBar = [&] {
        const auto screen = desktop.screenshot();
        return isCloseTo(screen->colorAt(screen->width() / 2, screen->height() / 2 - 50), {0, 0.75, 0}, 0.2);
    };
    ASSERT_TRUE(startRecording(program, showsGreenBar)) << program.errors();
    // Sets the limit to the size the file has now, so the next write that would make it grow
    // fails.
    runProgram(
        {"prlimit", "--pid", std::to_string(program.id()), "--fsize=" + std::to_string(readFile(output).size())});

    // The window is in the middle of the screen, and the banner along its top.
    const auto showsBanner = [&] {
        // Tries 100 rows in one column, 475 pixels left of the screen's centre, so the banner's
        // exact height does not matter.
        const auto screen = desktop.screenshot();
        for (int y = 300; y < 400; ++y)
            if (isCloseTo(screen->colorAt(screen->width() / 2 - 475, y), {0.6, 0.1, 0.1}))
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(showsBanner));
    desktop.pressKey("alt+F4");
    // The failure shows in the exit status and in a message that names the file, yet what was
    // written before the limit still plays.
    EXPECT_EQ(program.waitForExit(), 1);
    EXPECT_THAT(program.errors(), HasSubstr("take.mp4: "));
    expectPlayable(output);
}

} // namespace
