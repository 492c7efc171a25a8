/*
 * Drives a capture controller with scripted devices and checks which camera and microphone it
 * picks, holds on to and reopens. Each test changes the devices, the session or the selection,
 * then reads back the selection, the inputs, which devices run or the error text. Order matters:
 * devices are added before the session is set or first asked for, so that the controller has them
 * to choose from. The controller, the device list and the clock come from CaptureTest.
 */
#include "CaptureTest.h"
#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/runtime/PNException.h"
#include "support/media/FakeVideoSystem.h"

#include <chrono>

using namespace testing;

namespace {

struct CaptureDeviceSelection : CaptureTest {
    // Reads the watched value anew on each call, so a test can compare the text before and after a
    // step. No error reads as an empty string.
    std::string error() const { return errorValue().as<std::string>(); }

    const std::function<PNValue()> errorValue = watch("deviceErrorDescription");
};

TEST_F(CaptureDeviceSelection, StartsWithTheHostsInputsOrTheCamerasOwnMicrophone) {
    const auto usual = devices.addMicrophone("Usual");
    const auto linked = devices.addMicrophone("Linked");
    const auto muxed = devices.addMuxed();
    controller->setSession(makeRunningSession(), true, true);
    // The muxed device is the only camera here, so its own sound wins over Usual, although Usual
    // was added first.
    EXPECT_EQ(selection().audioDevice(), muxed);

    // No device called Gone exists, so the first link leads nowhere and the second one decides.
    devices.add({.localizedName = "Webcam", .linkedDeviceIDs = {"Gone", "Linked"}});
    controller->setSession(makeRunningSession(), true, true);
    EXPECT_EQ(selection().audioDevice(), linked);
    // With the first flag off there is no camera to follow, and the choice falls back to Usual.
    controller->setSession(makeRunningSession(), false, true);
    EXPECT_EQ(selection().audioDevice(), usual);

    const auto session = makeRunningSession();
    const auto input = PNMake<TLCaptureDeviceInput>(linked);
    session->addInput(input);
    controller->setSession(session, false, true);
    // Compares the input and not just its device: an input the host has added is adopted, not
    // doubled by a second one for the same microphone.
    EXPECT_EQ(controller->audioInput(), input);
}

TEST_F(CaptureDeviceSelection, KeepsUnpluggedDevicesChosenUntilTheyReturn) {
    const auto camera = devices.addCamera();
    const auto microphone = devices.addMicrophone();
    const auto session = controller->session();
    devices.unplug(microphone);
    devices.unplug(camera);
    // The microphone went first, yet the camera is named first: the text has a fixed order, not
    // that of the events.
    EXPECT_THAT(error(),
                AllOf(StartsWith("Recording stopped because the device “Camera” was turned off or disconnected. Try"),
                      HasSubstr("recording.\nRecording stopped because the device “Microphone”")));
    EXPECT_EQ(selection().videoDevice(), camera);
    EXPECT_THAT(selection().availableVideoDevices(), ElementsAre(camera));
    EXPECT_THAT(session->inputs(), IsEmpty());
    EXPECT_EQ(controller->videoInput(), nullptr);

    // The device returns as a new object, so both the list and the input must have moved on from
    // the old pointer.
    const auto freshCamera = devices.plugInAgain(camera);
    EXPECT_THAT(selection().availableVideoDevices(), ElementsAre(freshCamera));
    EXPECT_EQ(controller->videoInput()->device(), freshCamera);
    EXPECT_THAT(error(), Not(HasSubstr("Camera")));

    const auto other = devices.addMicrophone("Other");
    EXPECT_EQ(selection().audioDevice(), microphone) << "Another one never steps in by itself";
    selection().setAudioDevice(other);
    EXPECT_EQ(error(), "");
    EXPECT_FALSE(devices.plugInAgain(microphone)->isRunning()) << "It is no longer awaited";

    // Gone and back before anybody has looked.
    EXPECT_TRUE(devices.plugInAgain(other)->isRunning());
    // Exactly one connection: the old input's must be gone and the new input's made.
    EXPECT_THAT(session->firstAudioPreviewOutput()->connections(), SizeIs(1));
    EXPECT_TRUE(controller->canStartRecording());
}

TEST_F(CaptureDeviceSelection, WaitsForABusyCamera) {
    devices.addCamera("Free");
    auto busy = devices.addCamera("Busy");
    controller->session();
    busy->setInUseByAnotherApplication(true);
    selection().setVideoDevice(busy);
    EXPECT_THAT(error(), HasSubstr("“Busy” is being used by another application"));
    EXPECT_FALSE(controller->canStartRecording());

    devices.unplug(busy);
    EXPECT_THAT(error(), HasSubstr("disconnected"));
    busy = PNMake<ScriptedCaptureDevice>(busy->properties);
    // Marked busy before it is registered, so there is no moment in which the controller could
    // open it. The error must pass from disconnected to in use.
    busy->setInUseByAnotherApplication(true);
    TLCaptureDevice::registerDevice(busy);
    settle();
    EXPECT_THAT(error(), HasSubstr("another application"));

    busy->setInUseByAnotherApplication(false);
    EXPECT_EQ(error(), "");
    EXPECT_TRUE(busy->isRunning() && controller->canStartRecording());
}

TEST_F(CaptureDeviceSelection, WaitsForACameraThatWasTakenWhileTheSessionStood) {
    FakeVideoSystem& kernel = *devices.videoSystem;
    kernel.plugIn({{{"YUYV", 64, 48}}});
    settle();
    const auto session = controller->session();
    // The camera is taken between the stop and the start, so the session learns of it only as it
    // starts again.
    session->stopRunning();
    kernel.setHeldByAnother(true);
    session->startRunning();
    // The camera has a thread of its own, which the test clock does not wait for.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls in real time for at most 20 seconds; if no error comes, the expectation below fails
    // and the test does not hang.
    while (error().empty() && std::chrono::steady_clock::now() < giveUp)
        settle();
    clock.advance(3);
    EXPECT_THAT(error(), HasSubstr("is being used by another application"));
    EXPECT_FALSE(controller->canStartRecording());

    kernel.setHeldByAnother(false);
    // Recovery must come within one second of test time, with no new choice made.
    clock.advance(1);
    EXPECT_EQ(error(), "");
    EXPECT_TRUE(controller->videoInput() && controller->canStartRecording());
}

TEST_F(CaptureDeviceSelection, SharesOneInputOfAMuxedDevice) {
    auto muxed = devices.addMuxed();
    const auto session = controller->session();
    EXPECT_THAT(session->inputs(), SizeIs(1));

    const auto camera = devices.addCamera();
    selection().setVideoDevice(camera);
    // The muxed device gives up the picture but runs on for its sound, so two inputs exist until
    // the next line brings it back to one.
    EXPECT_TRUE(muxed->isRunning() && camera->isRunning());
    selection().setVideoDevice(muxed);
    EXPECT_THAT(session->inputs(), SizeIs(1));

    devices.unplug(muxed);
    // Choosing another camera ends the wait for the muxed device as a camera only; its part as the
    // microphone is still open.
    selection().setVideoDevice(camera);
    muxed = devices.plugInAgain(muxed);
    EXPECT_EQ(selection().videoDevice(), camera);
    EXPECT_EQ(controller->audioInput()->device(), muxed) << "It was still awaited as the microphone";
    selection().setAudioDevice(nullptr);
    EXPECT_FALSE(muxed->isRunning());
}

TEST_F(CaptureDeviceSelection, TouchesNothingThatIsNotItsBusiness) {
    const auto camera = devices.addCamera();
    const auto microphone = devices.addMicrophone();
    const auto session = controller->session();
    EXPECT_THROW(selection().setVideoDevice(microphone), PNInvalidArgumentException);
    EXPECT_THROW(selection().setAudioDevice(camera), PNInvalidArgumentException);
    // The refusal must come before anything is let go, so both devices still run after the throws.
    EXPECT_TRUE(camera->isRunning() && microphone->isRunning());

    const auto hostsOutput = PNMake<TLCaptureAudioFileOutput>();
    session->addOutput(hostsOutput);
    // The connection to the controller's microphone is taken away by hand. The one counted at the
    // end belongs to the host's own input, and clearing the audio device must neither remove it
    // nor bring the other back.
    session->removeConnection(*hostsOutput->connections().at(0));
    session->addInput(PNMake<TLCaptureDeviceInput>(devices.addMicrophone("Host's")));
    selection().setAudioDevice(nullptr);
    EXPECT_THAT(hostsOutput->connections(), SizeIs(1));
}

TEST_F(CaptureDeviceSelection, OffersADeviceByWireWhereItCan) {
    const auto wireless =
        devices.add({.uniqueID = "air", .localizedName = "Phone", .location = Location::ExternalWireless});
    const auto wired = devices.addCamera("Phone");
    // No video is asked for, so no camera is chosen. A chosen one would stay listed after it is
    // unplugged, and the wireless one could not be seen to take its place.
    controller->setSession(makeRunningSession(), false, true);
    EXPECT_THAT(selection().availableVideoDevices(), ElementsAre(wired));
    devices.unplug(wired);
    EXPECT_THAT(selection().availableVideoDevices(), ElementsAre(wireless));
}

} // namespace
