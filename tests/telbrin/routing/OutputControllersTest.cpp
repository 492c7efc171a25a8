/*
 * Exercises two controllers for sound output against a private sound server, to which a Bluetooth
 * headset is added and later unplugged. The discovery controller reports the devices, one is
 * picked through the shared context or the output controller, and the output controller's device
 * and name follow. News from the server arrives with a delay, so the steps wait for a state with
 * waitUntil() or let queued work run with settle() before they check.
 */
#include "platform/runtime/PNException.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "telbrin/routing/TLOutputContextController.h"
#include "telbrin/routing/TLOutputDeviceDiscoverySessionController.h"

#include <gmock/gmock.h>

TEST(OutputControllers, FollowADeviceThatIsPluggedInPickedAndUnplugged) {
    PrivateSoundServer server;
    const auto discovery = PNMake<TLOutputDeviceDiscoverySessionController>();
    const auto output = PNMake<TLOutputContextController>();
    EXPECT_FALSE(output->outputContext());
    ASSERT_TRUE(waitUntil([&] { return output->outputContext() && TLOutputDevice::defaultDevice(); }));
    EXPECT_FALSE(discovery->isExternalOutputDeviceAvailable());

    const int module = server.addOutput("headset", "Headset", "device.bus=bluetooth");
    ASSERT_TRUE(waitUntil([&] { return discovery->isExternalOutputDeviceAvailable(); }));
    const auto headset = discovery->availableOutputDevices().devices.at(0);
    EXPECT_EQ(headset->type(), TLOutputDeviceType::Bluetooth);

    // A context without a device of its own follows the shared one.
    const auto shared = TLOutputContext::sharedAudioPresentationContext();
    ASSERT_TRUE(shared->setOutputDevice(headset, TLOutputDeviceFeaturePlayback));
    EXPECT_EQ(TLOutputContext::soundDeviceIdentifier(output->outputContext().get()), "headset");

    // A second controller over the same context: what it reports below was changed through the
    // first one or by the server.
    const auto onlooker = PNMake<TLOutputContextController>(output->outputContext());
    std::vector<std::string> announced;
    PNObservations observations;
    for (const char* key : {"outputDevice", "outputDeviceName"})
        observations += output->observe(key, [&announced, key] { announced.emplace_back(key); });
    ASSERT_TRUE(output->setOutputDevice(headset, TLOutputDeviceFeaturePlayback));
    EXPECT_EQ(output->outputDevice(), headset);
    // The device can be read as soon as the call returns, but the announcement comes only with
    // settle(). Although outputDevice is observed too, just the name is announced.
    EXPECT_THAT(announced, testing::IsEmpty());
    settle();
    EXPECT_THAT(announced, testing::ElementsAre("outputDeviceName"));
    EXPECT_EQ(onlooker->outputDeviceName(), "Headset");
    EXPECT_TRUE(output->isExternalOutputDevicePicked());

    server.unplug(module);
    EXPECT_TRUE(waitUntil([&] { return !onlooker->outputDevice() && !discovery->isExternalOutputDeviceAvailable(); }));
    EXPECT_EQ(TLOutputContext::soundDeviceIdentifier(output->outputContext().get()), "");
    EXPECT_FALSE(output->setOutputDevice(headset, TLOutputDeviceFeaturePlayback));
    EXPECT_THROW(PNMake<TLOutputContextController>(nullptr), PNInternalInconsistencyException);
}

TEST(OutputControllers, DetailedDiscoveryIsCountedAlsoBeforeTheSessionExists) {
    using enum TLOutputDeviceDiscoveryMode;
    auto discovery = PNMake<TLOutputDeviceDiscoverySessionController>();
    std::shared_ptr<TLOutputDeviceDiscoverySession> session;
    // The balance of starts and stops runs 1, 2, 1, 0, -1, 0 through these rows, and the mode is
    // Detailed only while it is above zero. The surplus stop is remembered, so it uses up the
    // start in the last row.
    for (const auto& [starts, mode] : {std::pair(true, Detailed),
                                       {true, Detailed},
                                       {false, Detailed},
                                       {false, Basic},
                                       {false, Basic},
                                       {true, Basic}}) {
        starts ? discovery->startDetailedDiscovery() : discovery->stopDetailedDiscovery();
        settle();
        session = discovery->outputDeviceDiscoverySession();
        EXPECT_EQ(session->discoveryMode(), mode);
    }
    // The pointer held here lets the session outlive its controller, which switches it off on
    // going.
    discovery = nullptr;
    EXPECT_EQ(session->discoveryMode(), Off);
}
