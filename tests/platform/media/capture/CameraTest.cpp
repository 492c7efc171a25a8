/*
 * Drives the camera code against a fake video system, which plays the kernel: it offers modes,
 * takes pictures to deliver, and counts the resources held open. A test plugs a camera in, starts
 * a session on it, and then compares what the kernel was asked for with what the device or a
 * preview layer shows. Streaming starts and stops on its own time, so the tests wait for a state
 * instead of assuming it.
 */
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureVideoPreviewLayer.h"
#include "support/graphics/Pixels.h"
#include "support/layers/TestScreen.h"
#include "support/media/CaptureDevices.h"
#include "support/media/FakeVideoSystem.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

using namespace testing;

namespace {

using Mode = FakeVideoSystem::Mode;

// A count of zero or less gives an empty string.
std::string repeated(const std::string& bytes, int count) {
    std::string result;
    while (count-- > 0)
        result += bytes;
    return result;
}

struct Camera : Test {
    // Some tests plug in one model after another without unplugging, and there must still be
    // exactly one device each time.
    std::shared_ptr<TLCaptureDevice> plugIn(FakeVideoSystem::Camera camera) {
        kernel.plugIn(std::move(camera));
        settle();
        EXPECT_THAT(TLCaptureDevice::devices(), SizeIs(1)) << "Its node for metadata is no camera";
        return TLCaptureDevice::defaultDeviceWithMediaType(TLMediaTypeVideo);
    }

    // Puts a new session in place of the last one and returns once the kernel reports a stream, or
    // false if none comes. The result has to be checked, since the rest of a test makes no sense
    // without a stream.
    [[nodiscard]] bool start(const std::shared_ptr<TLCaptureDevice>& camera) {
        session = PNMake<TLCaptureSession>();
        session->addInput(TLCaptureDeviceInput::deviceInputWithDevice(camera));
        session->startRunning();
        return waitUntil([&] { return kernel.streamingMode().has_value(); });
    }

    CaptureDevices devices;
    // This refers into devices, so it must be declared after it. The session comes last, and so is
    // let go before the devices it uses.
    FakeVideoSystem& kernel = *devices.videoSystem;
    std::shared_ptr<TLCaptureSession> session;
};

TEST_F(Camera, RunsInItsBestMode) {
    // Each case holds a camera and the mode it should run in. In the first, 1280 by 720 beats 640
    // by 480, and MJPG beats YUYV at that size because the latter manages only 10 pictures a
    // second. In the second, the camera could give 60 but is run at 30. In the third, the larger
    // size is passed over for 1920 by 1080, although that runs at 25.
    const std::pair<FakeVideoSystem::Camera, Mode> cases[] = {
        {{{{"YUYV", 640, 480}, {"YUYV", 1280, 720, 10}, {"MJPG", 1280, 720}}}, {"MJPG", 1280, 720}},
        {{{{"MJPG", 1280, 720}, {"NV12", 1280, 720, 60}, {"H264", 1920, 1080}}}, {"NV12", 1280, 720, 30}},
        {{{{"MJPG", 3840, 2160}, {"MJPG", 1920, 1080, 25}}}, {"MJPG", 1920, 1080, 25}},
        // The camera's own pictures go before libv4l2's conversions of them, which take the place of those we
        // cannot read.
        {{.modes = {{"MJPG", 1280, 720}, {"YU12", 1280, 720}}, .convertedFormats = {"YU12"}}, {"MJPG", 1280, 720}},
        {{.modes = {{"S561", 1280, 720}, {"YUYV", 320, 240}, {"YU12", 1280, 720}}, .convertedFormats = {"YU12"}},
         {"YU12", 1280, 720}},
    };
    for (const auto& [model, best] : cases) {
        const auto camera = plugIn(model);
        // The mode is settled when the camera is found, before any session runs.
        EXPECT_EQ(camera->activeFormat()->presentationDimensions(), DWSize(best.width, best.height));
        ASSERT_TRUE(start(camera));
        EXPECT_EQ(kernel.streamingMode(), best);
        session->stopRunning();
        // Stopping must give back all that the stream took, or the next camera in the loop would
        // start with leftovers.
        EXPECT_EQ(kernel.resourceCount(), 0);
    }
}

TEST_F(Camera, ShowsItsPicturesAndSkipsDamagedOnes) {
    const std::string jpeg = readFile(
        customFixture("red.jpg", {"-f", "lavfi", "-i", "color=red:64x48", "-frames:v", "1", "-pix_fmt", "yuvj422p"}));
    // Each case holds a camera and the bytes of one red picture. A YUYV row is 32 groups of 4
    // bytes for 64 pixels, then 64 bytes of padding, so 192 bytes; NV12 has 64 * 48 bytes of
    // brightness and then 32 * 24 pairs of colour.
    const std::pair<FakeVideoSystem::Camera, std::string> cases[] = {
        {{.modes = {{"YUYV", 64, 48}}, .rowPadding = 64},
         repeated(repeated("\x51\x5A\x51\xF0", 32) + std::string(64, 0), 48)},
        {{{{"NV12", 64, 48}}}, repeated("\x51", 64 * 48) + repeated("\x5A\xF0", 32 * 24)},
        {{{{"MJPG", 64, 48}}}, jpeg},
    };
    for (const auto& [camera, red] : cases) {
        SCOPED_TRACE(camera.modes[0].pixelFormat);
        ASSERT_TRUE(start(plugIn(camera)));
        TestScreen screen;
        const auto layer = screen.add<TLCaptureVideoPreviewLayer>({0, 0, 100, 100});
        layer->setSession(session);

        // There are two buffers, so the third is sent only once the first has come back.
        for (int count = 0; count < 3; ++count)
            ASSERT_TRUE(waitUntil([&] { return kernel.sendPicture(red.substr(0, 100)); }));
        settle();
        // Three pictures cut to 100 bytes have been delivered by now, and none may count as
        // something to show.
        EXPECT_FALSE(layer->isReadyForDisplay());

        ASSERT_TRUE(waitUntil([&] { return kernel.sendPicture(red); }));
        ASSERT_TRUE(waitUntil([&] { return layer->isReadyForDisplay(); }));
        // The picture is fitted into the square as 100 by 75, from 12.5 to 87.5 down. This point
        // is near its lower right corner, where rows read with the wrong length would show another
        // colour.
        EXPECT_THAT(screen.colorAt(90, 80), IsColor({1, 0, 0, 1}));
        session->stopRunning();
    }
}

TEST_F(Camera, IsAFreshObjectAfterAReplug) {
    const FakeVideoSystem::Camera model{.modes = {{"YUYV", 64, 48}}, .inputs = {"Composite", "S-Video"}};
    const auto camera = plugIn(model);
    ASSERT_TRUE(start(camera));
    EXPECT_TRUE(TLCaptureDeviceInput::deviceInputWithDevice(camera)) << "Our own use is not another application's";
    camera->setActiveInputSource(camera->inputSources().at(1));
    // Both have to hold together: the new input is chosen and the camera streams.
    EXPECT_TRUE(waitUntil([&] { return kernel.streamingMode() && kernel.input() == 1; }));

    kernel.unplug();
    // The session was never stopped and still holds the camera, yet unplugging must release
    // everything.
    EXPECT_TRUE(waitUntil([&] { return !camera->isConnected() && kernel.resourceCount() == 0; }));
    EXPECT_THAT(TLCaptureDevice::devices(), IsEmpty());

    const auto successor = plugIn(model);
    // The old object is still held here, so the new one cannot merely have got the same address.
    EXPECT_NE(successor, camera);
    EXPECT_EQ(successor->uniqueID(), camera->uniqueID());
    // The return of a camera with the same ID does not bring the old object back to life.
    EXPECT_TRUE(TLIsMediaError(camera->checkAvailability(), TLMediaErrorCode::DeviceWasDisconnected));
}

TEST_F(Camera, NoticesWhenAnotherApplicationLetsGo) {
    TestClock clock;
    kernel.setHeldByAnother(true);
    const auto camera = plugIn({{{"YUYV", 64, 48}}});
    std::shared_ptr<PNError> error;
    EXPECT_FALSE(TLCaptureDeviceInput::deviceInputWithDevice(camera, &error));
    EXPECT_TRUE(TLIsMediaError(error, TLMediaErrorCode::DeviceInUseByAnotherApplication));
    // Time alone must not clear the mark while the other application still holds the camera.
    clock.advance(3);
    EXPECT_TRUE(camera->isInUseByAnotherApplication());

    kernel.setHeldByAnother(false);
    clock.advance(1);
    EXPECT_FALSE(camera->isInUseByAnotherApplication());
    // The camera is looked at again by a timer for as long as it is taken; once it is free, that
    // timer must be gone.
    EXPECT_FALSE(clock.hasTimers());
}

} // namespace
