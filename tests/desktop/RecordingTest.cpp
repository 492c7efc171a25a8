// The capture controller with a real sound server, in real time.

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLTestPatternCamera.h"
#include "platform/runtime/PNQueue.h"
#include "support/capture/RecordingDelegate.h"
#include "support/capture/RecordingStopwatch.h"
#include "support/capture/RoomSound.h"
#include "support/media/CaptureDevices.h"
#include "support/media/ProbedMovie.h"
#include "support/media/SoundRecorder.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/FullDisk.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

/// A microphone that hears what is played in a room, and a controller that has chosen it.
struct Studio {
    // The tests build one of these and drive the controller through it. The order is fixed: the
    // microphone must be known and the camera registered before the controller is asked for its
    // session, so that it finds both.
    explicit Studio(std::shared_ptr<TLCaptureDevice> camera = PNMake<TLTestPatternCamera>(TLCaptureDeviceFormat{320,
                                                                                                                180})) {
        server.addOutput("room", "Room");
        plugIn();
        EXPECT_TRUE(waitUntil([] { return TLCaptureDevice::deviceWithUniqueID("microphone") != nullptr; }));
        TLCaptureDevice::registerDevice(std::move(camera));
        controller->setDelegate(take);
        controller->session();
    }

    void plugIn() { microphone = server.addMicrophone("microphone", "Desk Microphone", "room"); }

    /// Until the microphone hears it.
    [[nodiscard]] bool play(RoomSound sound) {
        source.emplace(commandToPlay(sound));
        return waitUntil([this] { return controller->audioLevel() > 0.2; });
    }

    [[nodiscard]] bool recordUntil(double seconds) {
        return waitUntil([&] { return controller->recordedTime() >= seconds; });
    }

    [[nodiscard]] bool waitForFile() {
        return waitUntil([this] { return take->hasFinished; });
    }

    PrivateSoundServer server;
    int microphone = 0;
    CaptureDevices devices;
    std::shared_ptr<RecordingDelegate> take = std::make_shared<RecordingDelegate>();
    std::shared_ptr<TLCaptureController> controller = PNMake<TLCaptureController>();
    std::optional<ChildProcess> source;
};

/// `ffmpeg` decodes it without complaint, and our own player seeks in it and plays it to its end.
void expectPlayable(const std::string& path) {
    // At this log level ffmpeg prints errors alone. Both checks are needed, since it can exit with
    // 0 after errors in the stream that it managed to decode around. The null output throws the
    // decoded pictures and sound away.
    const ProgramResult decoding = runProgramBlocking(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-enc_time_base", "-1", "-f", "null", "-"});
    EXPECT_EQ(decoding.status, 0);
    EXPECT_EQ(decoding.errors, "");

    const double duration = ProbedMovie(path).duration();
    WatchedPlayer watched(PNURL::fileURL(path));
    ASSERT_TRUE(watched.waitUntilReady());
    EXPECT_NEAR(watched.item->duration().seconds(), duration, 0.1);
    // Starting 0.3 s before the end keeps the playing short: a movie of 6 s is played from 5.7 s.
    // The movie must therefore last longer than that.
    EXPECT_TRUE(watched.seek(duration - 0.3));
    EXPECT_TRUE(watched.playToEnd());
}

TEST(Recording, LastsAsLongAsWasRecordedWithSoundInStep) {
    const auto camera = PNMake<ScriptedCaptureDevice>(TLCaptureDevice::Properties{.uniqueID = "camera"});
    Studio studio(camera);
    const SoundRecorder ear("room");
    ASSERT_TRUE(studio.play(RoomSound::Beeps));

    // The camera sees a lamp that flashes at each beep. It delivers late, when it is known what was heard.
    std::size_t flashCount = ear.onsets().size();
    // Each tick stamps its dark picture 0.1 s in the past and first sends a white one for each new
    // beep before that moment, so the stamps rise within a tick. With a beep at 10.02 and a tick
    // at 10.13, white goes out for 10.02 and then dark for 10.03.
    const PNTimer filming = PNTimer::every(1.0 / 30, PNQueue::main(), [&] {
        const double time = PNClock::now() - 0.1;
        const std::vector<double> beeps = ear.onsets();
        while (flashCount < beeps.size() && beeps[flashCount] < time)
            camera->sendPicture(0xFFFFFF, beeps[flashCount++]);
        camera->sendPicture(0, time);
    });
    // The target is worked out once, when the lambda is called. With 5 beeps heard and 4 filmed, a
    // count of 4 waits until 9 are filmed, so a beep still on its way to the camera does not
    // count.
    const auto filmBeeps = [&](std::size_t count) {
        return waitUntil([&, end = ear.onsets().size() + count] { return flashCount >= end; });
    };
    RecordingStopwatch stopwatch(*studio.controller);
    const auto act = [&](void (TLCaptureController::*action)()) {
        stopwatch.willAct();
        (*studio.controller.*action)();
    };

    act(&TLCaptureController::startRecording);
    ASSERT_TRUE(filmBeeps(4));
    act(&TLCaptureController::pauseRecording);
    runFor(0.75);
    act(&TLCaptureController::resumeRecording);
    ASSERT_TRUE(filmBeeps(4) && stopwatch.waitForDevices());
    act(&TLCaptureController::stopRecording);
    ASSERT_TRUE(studio.waitForFile());
    EXPECT_EQ(studio.take->error, nullptr);

    const ProbedMovie movie(studio.take->path);
    stopwatch.expectLength(movie.duration());
    const std::vector<double> flashes = movie.flashes();
    const std::vector<double> beeps = movie.onsets();
    // Six is the least that gives three flashes before the pause and three after it without
    // overlap, and it keeps the subtraction below from wrapping round. With 8 flashes the two
    // groups are 0 to 2 and 5 to 7.
    ASSERT_THAT(flashes, SizeIs(Ge(6)));
    // Before the pause and after it. A busy machine may light the lamp late for some of the beeps.
    const auto isAtABeep = Truly([&](double flash) { return Value(beeps, Contains(DoubleNear(flash, 0.04))); });
    for (const std::size_t first : {std::size_t{0}, flashes.size() - 3})
        EXPECT_THAT(std::vector(&flashes[first], &flashes[first] + 3), Contains(isAtABeep)) << PrintToString(beeps);
    expectPlayable(studio.take->path);
}

TEST(Recording, MetersAndMonitorsTheMicrophone) {
    Studio studio;
    const SoundRecorder speakers;
    ASSERT_TRUE(studio.play(RoomSound::Tone));
    EXPECT_TRUE(waitUntil([&] { return std::abs(studio.controller->audioLevel() - 1 / std::sqrt(2)) < 0.03; }));
    EXPECT_EQ(speakers.peak(), 0);

    studio.controller->setAudioPreviewVolume(0.5);
    EXPECT_TRUE(waitUntil(
        [&] { return std::abs(speakers.peak() - 0.25) < 0.02 && std::abs(speakers.frequency() - 440) < 10; }));
    studio.controller->changeAudioPreviewVolumeToMinimum();
    EXPECT_TRUE(waitUntil([&] { return speakers.peak() == 0; }));

    studio.controller->stopDefaultSession();
    EXPECT_TRUE(waitUntil([&] {
        // Source outputs are the server's recording streams. Once none is named Capture, the
        // controller has let go of the microphone.
        return studio.server.control({"list", "source-outputs"}).find("\"Capture\"") == std::string::npos;
    }));
}

TEST(Recording, StopsWhenTheMicrophoneIsUnpluggedAndCanGoOnWhenItReturns) {
    Studio studio;
    // It hears the same room, so a controller that switched over to it would still have sound. The
    // checks after the unplug expect the controller to stay with the microphone it had.
    studio.server.addMicrophone("bystander", "Bystander", "room");
    ASSERT_TRUE(studio.play(RoomSound::Tone));
    studio.controller->startRecording();
    ASSERT_TRUE(studio.recordUntil(1.5));

    studio.server.unplug(studio.microphone);
    ASSERT_TRUE(studio.waitForFile());
    EXPECT_TRUE(TLIsMediaError(studio.take->error, TLMediaErrorCode::DeviceWasDisconnected));
    ASSERT_TRUE(waitUntil([&] { return studio.controller->deviceErrorDescription().has_value(); }));
    EXPECT_THAT(*studio.controller->deviceErrorDescription(), HasSubstr("“Desk Microphone” was turned off"));
    EXPECT_FALSE(studio.controller->isRecording() || studio.controller->canStartRecording());
    const std::string path = studio.take->path;

    studio.plugIn();
    ASSERT_TRUE(waitUntil([&] { return studio.controller->canStartRecording(); }));
    EXPECT_TRUE(waitUntil([&] { return studio.controller->audioLevel() > 0.2; }));
    EXPECT_GE(ProbedMovie(path).duration(), 1.5);
    expectPlayable(path);
}

TEST(Recording, StopsOnAFullDiskWithWhatFitted) {
    Studio studio;
    ASSERT_TRUE(studio.play(RoomSound::Tone));
    studio.controller->startRecording();
    // Once the second fragment shows, the first is whole.
    ASSERT_TRUE(waitUntil([&] { return ProbedMovie(studio.take->path).duration() > 1.5; }));
    {
        // The disk has room for 5000 bytes more than the file holds now, so writing soon fails.
        // The limit ends with the block, before the movie is probed and played.
        const FullDisk disk(readFile(studio.take->path).size() + 5000);
        ASSERT_TRUE(studio.waitForFile());
    }
    EXPECT_TRUE(TLIsMediaError(studio.take->error, TLMediaErrorCode::DiskFull));
    EXPECT_TRUE(studio.controller->canStartRecording());
    EXPECT_GE(ProbedMovie(studio.take->path).duration(), 0.95);
    expectPlayable(studio.take->path);
}

TEST(Recording, SurvivesTheDeathOfItsProcess) {
    // The child runs this test again from the top, and finds the place in its environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument keeps a value that is already set. The child inherits the parent's path
    // and must record there; with a directory of its own, the parent would look for a file that
    // was not written.
    setenv("KILLED_RECORDING", (makeTemporaryDirectory() + "/killed.mp4").c_str(), false);
    const std::string path = std::getenv("KILLED_RECORDING");
    const auto recordAndDie = [&] {
        Studio studio;
        const auto output = studio.controller->fileOutput();
        if (studio.play(RoomSound::Tone))
            output->startRecordingToOutputFileURL(PNURL::fileURL(path));
        // If the time is not reached, the lambda returns and the child is not killed, which fails
        // the test. The time is written out before the signal, as nothing can run after it.
        if (waitUntil([&] { return output->recordedDuration().seconds() >= 3.9; })) {
            writeFile(path + ".time", std::to_string(output->recordedDuration().seconds()));
            raise(SIGKILL);
        }
    };
    EXPECT_EXIT(recordAndDie(), KilledBySignal(SIGKILL), "");

    // Up to 2 s may be lost: if 3.9 s were recorded at the kill, the movie must last at least 1.9
    // s.
    EXPECT_GE(ProbedMovie(path).duration(), std::stod(readFile(path + ".time")) - 2);
    expectPlayable(path);
    // Without this a repeated run in the same process would reuse the path.
    unsetenv("KILLED_RECORDING");
}

} // namespace
