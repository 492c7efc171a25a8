/*
 * Runs the audio system against private sound servers that the tests change, kill and start again.
 * A listener copies the device lists and the default's name when a notification arrives, so a wait
 * on its fields succeeds only if the change was announced as well as made.
 */
#include "platform/desktop/HZAudioSystem.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

namespace {

/// Looks at the devices only when told of a change, as a client would.
struct Listener {
    Listener() { HZAudioSystem::startMonitoring(); }

    std::vector<HZAudioDevice> outputs;
    std::vector<HZAudioDevice> inputs;
    std::string defaultOutput;
    // The observations are declared after the fields that they fill, so they are destroyed first
    // and cannot write to a field that is gone.
    PNObservation devices = PNNotificationCenter::defaultCenter().observe(HZAudioDevicesDidChangeNotification, nullptr,
                                                                          [this](const PNNotification&) {
                                                                              outputs = HZAudioSystem::outputDevices();
                                                                              inputs = HZAudioSystem::inputDevices();
                                                                          });
    PNObservation defaults = PNNotificationCenter::defaultCenter().observe(
        HZDefaultOutputDeviceDidChangeNotification, nullptr, [this](const PNNotification&) {
            // With no default device the name becomes empty, which the test of a killed server
            // waits for.
            defaultOutput = HZAudioSystem::defaultOutputDevice().value_or(HZAudioDevice()).name;
        });
};

} // namespace

TEST(SoundDevices, FollowPluggingAndTheDefault) {
    PrivateSoundServer server;
    Listener heard;
    ASSERT_TRUE(waitUntil([&] { return heard.defaultOutput == "Speakers"; }));
    EXPECT_TRUE(heard.inputs.empty());
    EXPECT_FALSE(HZAudioSystem::defaultInputDevice());

    const int headphones = server.addOutput("phones", "My Headphones", "device.bus=bluetooth");
    server.addMicrophone("mic", "Microphone", "speakers");
    // The two lists may change in separate notifications, so the wait is for both.
    ASSERT_TRUE(waitUntil([&] { return heard.outputs.size() == 2 && heard.inputs.size() == 1; }));
    EXPECT_FALSE(heard.outputs[0].isWireless());
    EXPECT_TRUE(heard.outputs[1].isWireless());
    EXPECT_EQ(heard.outputs[1].uniqueID, "phones");
    EXPECT_EQ(heard.outputs[1].sampleRate, 48000);
    EXPECT_EQ(HZAudioSystem::defaultInputDevice()->name, "Microphone");

    server.control({"set-default-sink", "phones"});
    EXPECT_TRUE(waitUntil([&] { return heard.defaultOutput == "My Headphones"; }));

    // The headphones are the default at this point, so the default has to fall back to the
    // speakers.
    server.unplug(headphones);
    EXPECT_TRUE(waitUntil([&] { return heard.outputs.size() == 1 && heard.defaultOutput == "Speakers"; }));

    EXPECT_FALSE(HZAudioSystem::anyOutputAcceptsCompressedAC3());
    server.control({"load-module", "module-null-sink", "formats=ac3-iec61937"});
    // No field of the listener holds this, so the system itself is asked until the answer changes.
    EXPECT_TRUE(waitUntil(HZAudioSystem::anyOutputAcceptsCompressedAC3));
}

TEST(SoundDevices, OutliveAMissingAndAKilledServer) {
    Listener heard;
    ASSERT_TRUE(waitUntil([] { return HZAudioSystem::hasLoaded() && HZAudioSystem::outputDevices().empty(); }));

    // The second round shows that a connection can be made again after one was lost.
    for (int round = 0; round < 2; ++round) {
        PrivateSoundServer server;
        ASSERT_TRUE(waitUntil([&] {
            // Monitoring is asked for again at each try, because the earlier request found no
            // server or one that has since been killed.
            HZAudioSystem::startMonitoring();
            return heard.outputs.size() == 1 && heard.defaultOutput == "Speakers";
        }));
        server.kill();
        ASSERT_TRUE(waitUntil([&] { return heard.outputs.empty() && heard.defaultOutput.empty(); }));
    }
}
