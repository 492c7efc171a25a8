/*
 * Checks how a capture session joins inputs to outputs, when it runs its devices, and what a
 * preview layer shows of their pictures. The devices are fakes that tell whether they run and can
 * be made to fail, be unplugged or send a picture. Retries depend on a test clock, and settle lets
 * work that was put off finish before a result is read.
 */
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLCaptureVideoPreviewLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"
#include "support/graphics/Pixels.h"
#include "support/layers/TestScreen.h"
#include "support/media/CaptureDevices.h"
#include "support/runtime/TestClock.h"

using namespace testing;

namespace {

struct CaptureSession : Test {
    std::shared_ptr<TLCaptureDeviceInput> addInput(const CaptureDevices::Device& device) {
        auto input = TLCaptureDeviceInput::deviceInputWithDevice(device);
        session->addInput(input);
        return input;
    }

    TestClock clock;
    CaptureDevices devices;
    std::shared_ptr<TLCaptureSession> session = PNMake<TLCaptureSession>();
};

TEST_F(CaptureSession, ConnectsInputsAndOutputsInEitherOrder) {
    const auto movie = PNMake<TLCaptureMovieFileOutput>();
    session->addOutput(movie);
    const auto camcorder = addInput(devices.addMuxed());
    const auto microphone = addInput(devices.addMicrophone());
    // The camcorder gives both picture and sound, so it fills both places and the microphone,
    // added later, gets none.
    EXPECT_THAT(movie->connections(), Each(Pointee(Property(&TLCaptureConnection::input, camcorder))));
    EXPECT_THAT(movie->connections(), SizeIs(2));

    const auto second = PNMake<TLCaptureConnection>(microphone->ports()[0], movie);
    EXPECT_THROW(session->addConnection(second), PNInvalidArgumentException) << "One of each media type";
    // Once the camcorder's sound is disconnected, the connection just refused is accepted.
    session->removeConnection(*movie->connectionWithMediaType(TLMediaTypeAudio));
    session->addConnection(second);

    const auto preview = PNMake<TLCaptureAudioPreviewOutput>();
    session->addOutput(preview);
    ASSERT_THAT(preview->connections(), SizeIs(1));
    EXPECT_EQ(preview->connections()[0]->input(), microphone) << "It hears what is recorded";
    // An output that belongs to one session cannot join another.
    EXPECT_FALSE(PNMake<TLCaptureSession>()->canAddOutput(*preview));
    // A second input for a device that the session already has is refused, although it is another
    // object.
    EXPECT_FALSE(session->canAddInput(*PNMake<TLCaptureDeviceInput>(microphone->device())));

    session->removeInput(*microphone);
    // The microphone takes its connections to the movie and to the preview with it. The
    // camcorder's picture is left, and its sound is not connected in their place.
    EXPECT_THAT(session->connections(), SizeIs(1));
    session->removeOutput(*movie);
    EXPECT_THAT(session->connections(), IsEmpty());
}

TEST_F(CaptureSession, RunsItsDevicesOnlyWhileItRunsAndHasThem) {
    const auto first = devices.addCamera("First");
    const auto second = devices.addCamera("Second");
    const auto firstInput = addInput(first);
    EXPECT_FALSE(first->isRunning());

    bool startedOnMainThread = false;
    const auto observation = session->observe("running", [&] { startedOnMainThread = PNIsMainThread(); });
    // Started from another queue, the session must still tell its observers on the main thread.
    PNQueue::global().async([this] { session->startRunning(); });
    settle();
    EXPECT_TRUE(first->isRunning() && startedOnMainThread);

    {
        const TLCaptureSession::Configuration configuration(*session);
        session->removeInput(*firstInput);
        addInput(second);
        // Within the block the old camera has stopped and the new one waits; the devices are
        // brought in line when the block ends.
        EXPECT_FALSE(first->isRunning() || second->isRunning());
    }
    EXPECT_TRUE(second->isRunning());

    second->fail(TLMakeMediaError(TLMediaErrorCode::DeviceInUseByAnotherApplication));
    settle();
    EXPECT_FALSE(second->isRunning());
    // The session tries a device that failed again after a time, without being asked; the test
    // clock makes that second pass.
    clock.advance(1);
    EXPECT_TRUE(second->isRunning()) << "It is tried again";

    // Letting the session go must stop its devices, although stopRunning was never called.
    session = nullptr;
    EXPECT_FALSE(second->isRunning());
}

TEST_F(CaptureSession, PreviewsTheLatestPictureWhileOnePasses) {
    const auto camera = devices.addCamera();
    addInput(camera);
    session->startRunning();
    TestScreen screen;
    screen.root().setBackgroundColor(PNColor::blackColor());
    auto layer = screen.add<TLCaptureVideoPreviewLayer>({0, 0, 100, 100});
    layer->setSession(session);
    const auto send = [&](std::uint32_t color) {
        // The green picture is followed at once by another, so green on the screen would mean that
        // an outdated picture was shown.
        camera->sendPicture(0x00FF00);
        camera->sendPicture(color);
        settle();
        return screen.colorAt(50, 50);
    };

    EXPECT_THAT(send(0xFF0000), IsColor({1, 0, 0, 1}));
    EXPECT_THAT(screen.colorAt(50, 5), IsColor(PNColor::blackColor())) << "It keeps its shape";
    layer->connection()->setEnabled(false);
    // A disabled connection clears the layer, so the last picture does not stay on it.
    EXPECT_THAT(send(0xFF0000), IsColor(PNColor::blackColor()));
    layer->connection()->setEnabled(true);
    EXPECT_THAT(send(0x0000FF), IsColor({0, 0, 1, 1}, 0.04));
    devices.unplug(camera);
    EXPECT_FALSE(layer->isReadyForDisplay());

    layer->removeFromSuperlayer();
    // Nobody removes the connection from the session; it has to disappear along with the layer.
    layer = nullptr;
    screen.showFrame();
    settle();
    EXPECT_THAT(session->connections(), IsEmpty());
}

} // namespace
