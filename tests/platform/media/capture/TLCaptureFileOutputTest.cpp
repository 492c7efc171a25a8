/*
 * Records movies and sound files from fake devices, then reads the finished files back with
 * ProbedMovie to see what is really in them. The fixture runs a session with a camera and a
 * microphone on a test clock, so time passes only when a test advances it. start, run and finish
 * are called in that order for a recording: run feeds both devices tick by tick, and finish stops,
 * waits and hands back the error. White pictures and loud sound serve as marks, whose times in the
 * file show whether the two kept together.
 */
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/runtime/PNNumbers.h"
#include "support/media/CaptureDevices.h"
#include "support/media/ProbedMovie.h"
#include "support/runtime/FullDisk.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

using namespace testing;

namespace {

struct CaptureFileOutput : Test {
    // In seconds, so 25 pictures a second.
    static constexpr double tick = 0.04;

    CaptureFileOutput() {
        session->addOutput(output);
        session->addInput(PNMake<TLCaptureDeviceInput>(camera));
        session->addInput(PNMake<TLCaptureDeviceInput>(microphone));
        session->startRunning();
    }

    void start(TLCaptureFileOutput& fileOutput, const std::string& name = "take.mp4") {
        // The path and the outcomes are those of the latest recording, so a test can make several
        // one after another but not two at once.
        path = directory + "/" + name;
        outcomes.clear();
        fileOutput.startRecordingToOutputFileURL(PNURL::fileURL(path),
                                                 [this](auto&, auto& error) { outcomes.push_back(error); });
    }

    /// The error that the recording ended with.
    std::shared_ptr<PNError> finish(TLCaptureFileOutput& fileOutput) {
        fileOutput.stopRecording();
        // The file is completed after stopRecording has returned. The completion must have come
        // exactly once, also for a recording that had already ended or been stopped.
        settle();
        EXPECT_THAT(outcomes, SizeIs(1));
        EXPECT_FALSE(fileOutput.isRecording() || fileOutput.isRecordingPaused());
        return outcomes.at(0);
    }

    /// A flash and a beep mark every 25th tick, counting from the tenth. Sound arrives three ticks late.
    void run(int tickCount) {
        const auto isMarked = [](int number) { return number % 25 == 10; };
        // The tick number is kept between calls, so the marks go on at their rhythm through a
        // pause or a change of device.
        for (const int end = ticks + tickCount; ticks < end; ++ticks) {
            camera->sendPicture(isMarked(ticks) ? 0xFFFFFF : 0, PNClock::now() + 0.001);
            // The beep of tick 10 is sent at tick 13 but stamped 0.12 s back, beside its flash. In
            // the first three ticks the number is negative and so is its remainder, which marks
            // nothing.
            microphone->sendSound(isMarked(ticks - 3) ? 0.5 : 0, tick, PNClock::now() - 3 * tick + 0.001);
            clock.advance(tick);
        }
    }

    // The clock is declared before the devices and the session, so that it is there before them
    // and goes after them.
    TestClock clock;
    CaptureDevices devices;
    CaptureDevices::Device camera = devices.addCamera();
    CaptureDevices::Device microphone = devices.addMicrophone();
    std::shared_ptr<TLCaptureSession> session = PNMake<TLCaptureSession>();
    std::shared_ptr<TLCaptureMovieFileOutput> output = PNMake<TLCaptureMovieFileOutput>();
    std::string directory = makeTemporaryDirectory();
    std::string path;
    std::vector<std::shared_ptr<PNError>> outcomes;
    int ticks = 0;
};

TEST_F(CaptureFileOutput, CutsPausesOutOfPicturesAndSoundAlike) {
    start(*output);
    run(12);
    output->pauseRecording();
    run(38);
    // The 12 ticks before the pause make 0.48 s, and the 38 within it add nothing.
    EXPECT_NEAR(output->recordedDuration().seconds(), 0.48, 0.005);
    output->resumeRecording();
    run(50);
    output->pauseRecording();
    // Sound is three ticks behind, so these ticks bring in the last of what was heard before the
    // pause.
    run(5);
    output->stopRecording();
    EXPECT_TRUE(output->isRecording()) << "Until the file is complete";
    EXPECT_EQ(finish(*output), nullptr);

    const ProbedMovie movie(path);
    EXPECT_NEAR(movie.duration(), 2.48, 0.05);
    // The marks are at ticks 10, 35, 60 and 85. Tick 35 falls into the pause; tick 60 is 10 ticks
    // after recording went on at 50, so at 0.48 + 0.4 = 0.88 s, and tick 85 is at 0.48 + 1.4 =
    // 1.88 s.
    EXPECT_THAT(movie.flashes(), Pointwise(DoubleNear(0.03), {0.4, 0.88, 1.88}));
    EXPECT_THAT(movie.onsets(), Pointwise(DoubleNear(0.002), movie.flashes()));
    EXPECT_EQ(output->recordedFileSize(), std::ssize(readFile(path)));
}

TEST_F(CaptureFileOutput, KeepsTheTimesOfPicturesThatComeFasterThanTheirRate) {
    // A camera of 30 pictures a second that hands them over late, in pairs a millisecond apart, every 30 ms. So sound
    // ends a fragment before the picture that follows its last one has come.
    start(*output);
    for (int count = 0; count < 120; ++count) {
        microphone->sendSound(0, 0.03, PNClock::now() - 0.03 + 0.001);
        // Both pictures are stamped 99 ms back from their own moment, 1 ms apart. The next pair
        // comes 29 ms later, so the gaps alternate between 1 and 29 ms.
        camera->sendPicture(0, PNClock::now() - 0.099);
        clock.advance(0.001);
        camera->sendPicture(0, PNClock::now() - 0.099);
        clock.advance(0.029);
    }
    EXPECT_EQ(finish(*output), nullptr);

    std::istringstream times(ProbedMovie(path).entries("packet=pts_time", "v"));
    std::vector<double> gaps;
    // Packets are read in file order, so a picture out of order would show as a wrong gap. The
    // first has none before it, which NaN stands for.
    for (double time = 0, previous = PNNaN; times >> time; previous = time)
        if (!std::isnan(previous))
            gaps.push_back(time - previous);
    // Up to 239 gaps are possible, but the first few pictures are stamped before the recording
    // began, so the exact number is left open.
    ASSERT_THAT(gaps, SizeIs(Gt(200)));
    // The first picture is moved back to the start of the file.
    gaps.erase(gaps.begin());
    EXPECT_THAT(gaps, Each(AnyOf(DoubleNear(0.001, 0.0001), DoubleNear(0.029, 0.0001))));
}

TEST_F(CaptureFileOutput, RecordsAtTheChosenQuality) {
    camera->setActiveFormat(TLCaptureDeviceFormat{.width = 1280, .height = 720});
    const auto record = [&](TLCaptureFileOutput& fileOutput, const std::string& name) {
        start(fileOutput, name);
        run(6);
        EXPECT_EQ(finish(fileOutput), nullptr);
        return ProbedMovie(path).entries("stream=codec_name,width,height,sample_rate,channels");
    };

    EXPECT_EQ(record(*output, "high.mov"), "h264 1280 720 aac 48000 1");
    session->setSessionPreset(TLCaptureSessionPresetLow);
    // The low preset keeps the camera's shape: 240 * 1280 / 720 is 426.7, brought down to the even
    // 426.
    EXPECT_EQ(record(*output, "low.mp4"), "h264 426 240 aac 48000 1");

    // The session is still at its low preset, so settings made on the output must go before it. No
    // height is given; it follows from the width as 640 * 720 / 1280 = 360.
    output->setOutputSettings({{std::string(TLVideoWidthKey), 640}, {std::string(TLVideoAverageBitRateKey), 500'000}},
                              *output->connectionWithMediaType(TLMediaTypeVideo));
    EXPECT_EQ(record(*output, "custom.mp4"), "h264 640 360 aac 48000 1");

    const auto audioOutput = PNMake<TLCaptureAudioFileOutput>();
    session->addOutput(audioOutput);
    audioOutput->setAudioSettings({{std::string(TLSampleRateKey), 22050}, {std::string(TLNumberOfChannelsKey), 2}});
    EXPECT_EQ(record(*audioOutput, "sound.m4a"), "aac 22050 2");
}

TEST_F(CaptureFileOutput, GoesOnWithAnotherDeviceButNotWithout) {
    start(*output);
    run(25);
    {
        // The swap is made as one change, which takes effect at the end of this block. The
        // recording must not find itself without a microphone in between.
        const TLCaptureSession::Configuration configuration(*session);
        // The constructor added the camera first, so the second input is the microphone.
        session->removeInput(*session->inputs()[1]);
        // The new microphone differs in rate and channels, and the file must take its sound all
        // the same. It is stored in the fixture so that run feeds it from now on.
        microphone = devices.add({.localizedName = "Other",
                                  .mediaType = TLMediaTypeAudio,
                                  .format = TLCaptureDeviceFormat{.sampleRate = 44100, .channelCount = 2}});
        session->addInput(PNMake<TLCaptureDeviceInput>(microphone));
    }
    run(25);
    ASSERT_TRUE(output->isRecording());

    devices.unplug(camera);
    EXPECT_FALSE(output->isRecording());
    EXPECT_TRUE(TLIsMediaError(finish(*output), TLMediaErrorCode::DeviceWasDisconnected));
    // The beeps are those of tick 10, before the swap, and of tick 35, after it, at 35 * 0.04 =
    // 1.4 s. That they can be read also shows that the file was completed despite the error.
    EXPECT_THAT(ProbedMovie(path).onsets(), Pointwise(DoubleNear(0.03), {0.4, 1.4}));
}

TEST_F(CaptureFileOutput, KeepsTheSoundOfARecordingWhoseCameraIsSlowToStart) {
    for (const bool startsAtAll : {true, false}) {
        start(*output, startsAtAll ? "late.mp4" : "never.mp4");
        for (int count = 0; count < 50; ++count) {
            microphone->sendSound(0.5, tick);
            // The camera's first picture comes after 1.6 s of sound, or in the second round not at
            // all.
            if (startsAtAll && count >= 40)
                camera->sendPicture(0xFFFFFF);
            clock.advance(tick);
        }
        EXPECT_EQ(finish(*output), nullptr);
        EXPECT_NEAR(ProbedMovie(path).duration(), 2, 0.05);
        // The sound is loud throughout, so a gap in it would show as a second onset.
        EXPECT_THAT(ProbedMovie(path).onsets(), SizeIs(1));
        if (startsAtAll) {
            const std::vector<double> flashes = ProbedMovie(path).flashes();
            ASSERT_THAT(flashes, SizeIs(10));
            // The last of the 50 ticks begins at 49 * 0.04 = 1.96 s, so late pictures keep their
            // times and are not moved to the start.
            EXPECT_NEAR(flashes.back(), 1.96, 0.03);
        }
    }
}

TEST_F(CaptureFileOutput, CompletesTheFileWhenEverythingIsLetGo) {
    start(*output);
    run(15);
    // Only a weak reference is left in the test, so that it can see whether the output goes away
    // once its file is complete.
    const std::weak_ptr<TLCaptureFileOutput> weakOutput = std::exchange(output, nullptr);
    session = nullptr;
    settle();
    EXPECT_THAT(outcomes, ElementsAre(nullptr));
    EXPECT_TRUE(weakOutput.expired());
    EXPECT_NEAR(ProbedMovie(path).duration(), 0.6, 0.05);
}

TEST_F(CaptureFileOutput, LeavesNoFileWhereNothingWasRecordedAndReplacesNone) {
    writeFile(directory + "/precious.mp4", "precious");
    // One name is taken already, the other lies in a folder that does not exist. Both recordings
    // must end by themselves, before finish is called.
    for (const char* name : {"precious.mp4", "missing/take.mp4"}) {
        start(*output, name);
        run(2);
        EXPECT_FALSE(output->isRecording());
        EXPECT_NE(finish(*output), nullptr);
    }

    start(*output, "empty.mp4");
    EXPECT_NE(finish(*output), nullptr);
    {
        // The disk is full only within this block, so the last recording below fails for its own
        // reason.
        const FullDisk disk(100);
        start(*output, "full.mp4");
        run(30);
        EXPECT_TRUE(TLIsMediaError(finish(*output), TLMediaErrorCode::DiskFull));
    }
    session->stopRunning();
    start(*output, "stopped.mp4");
    EXPECT_THAT(outcomes, IsEmpty()) << "Never inside the call";
    EXPECT_NE(finish(*output), nullptr);

    // Every recording that failed has taken its own file away, also the one that had begun to
    // write.
    EXPECT_THAT(filesIn(directory), ElementsAre("precious.mp4"));
    EXPECT_EQ(readFile(directory + "/precious.mp4"), "precious");
}

} // namespace
