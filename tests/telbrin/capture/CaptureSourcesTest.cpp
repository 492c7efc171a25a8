/*
 * Checks which cameras, microphones and qualities the capture controller offers, and how a
 * selection fares when devices, sources or lists change under it. Tests plug in simulated devices,
 * make a choice through the controller and compare the selection with what observers were told.
 * Items are picked by their index in the offered list, so the expected order of a list also
 * decides what the later steps select.
 */
#include "CaptureTest.h"

using namespace testing;

namespace {

struct CaptureSources : CaptureTest {
    static std::vector<std::string> names(const TLCaptureDeviceInputSourceItems& items) {
        std::vector<std::string> result;
        for (const auto& item : items)
            result.push_back(item->localizedDisplayName());
        return result;
    }

    // The width is the one setting in the item, so a test can recognise the item again in the
    // output's settings.
    static std::shared_ptr<TLCaptureQualityItem> quality(const std::string& identifier, int width) {
        const PNDictionary video{{std::string(TLVideoWidthKey), width}};
        return PNMake<TLCaptureQualityItem>(
            PNDictionary{{"identifier", identifier}, {std::string(TLMediaTypeVideo), video}});
    }
};

TEST_F(CaptureSources, ListsAndSelectsEachInputSource) {
    const auto items = watch("audioInputSourceItems");
    const auto selected = watch("selectedAudioInputSourceItem.localizedDisplayName");
    devices.addCamera();
    const auto mixer = devices.add(
        {.localizedName = "Mixer", .mediaType = TLMediaTypeAudio, .inputSources = {{"2", "Line"}, {"1", "Guitar"}}});
    // A session for sound alone: the camera is plugged in, yet the list of video sources stays
    // empty.
    controller->setSession(makeRunningSession(), false, true);
    devices.addMicrophone("headset");
    devices.add({.localizedName = "Sound Card",
                 .mediaType = TLMediaTypeAudio,
                 .location = Location::BuiltIn,
                 .inputSources = {{"in", "Internal Microphone"}}});

    const auto list = items().as<TLCaptureDeviceInputSourceItems>();
    // The built-in device comes first although it was added last. A device with several sources
    // puts its name before each, in the order it gave them, so "2" stands before "1"; a single
    // source goes by its own name.
    ASSERT_THAT(names(list), ElementsAre("Internal Microphone", "headset", "Mixer: Line", "Mixer: Guitar"));
    EXPECT_THAT(controller->videoInputSourceItems(), IsEmpty());
    EXPECT_EQ(selected(), "Mixer: Line");

    controller->selectInputSourceItem(list[3]);
    EXPECT_EQ(selected(), "Mixer: Guitar");
    // Source "1" gets a new name and "2" disappears. The selection and the older item `list[3]`
    // still match, so it is the source's identifier that counts, not its name.
    mixer->setInputSources({{"1", "Bass"}}, "1");
    EXPECT_EQ(selected(), "Mixer: Bass");
    EXPECT_TRUE(list[3]->isEqual(*controller->selectedAudioInputSourceItem()));
    controller->selectInputSourceItem(list[1]);
    controller->selectInputSourceItem(list[2]);
    EXPECT_EQ(selected(), "headset") << "That source is gone";
}

TEST_F(CaptureSources, BringsACamerasMicrophoneAlongUntilOneIsChosen) {
    devices.addCamera("Inner", Location::BuiltIn);
    devices.addCamera("Outer");
    const auto inner = devices.addMicrophone("Inner Microphone", Location::BuiltIn);
    const auto outer = devices.addMicrophone("Outer Microphone");
    controller->session();
    // Index 0 is the inner camera and 1 the outer one; the result is the microphone in use after
    // the switch.
    const auto microphoneAfterCamera = [&](int index) {
        controller->selectInputSourceItem(controller->videoInputSourceItems().at(index));
        return selection().audioDevice();
    };
    EXPECT_EQ(microphoneAfterCamera(1), outer);
    EXPECT_EQ(microphoneAfterCamera(0), inner);

    // A third microphone ends the pairing, so going to the outer camera now leaves the inner
    // microphone selected.
    const auto third = devices.addMicrophone("Third");
    EXPECT_FALSE(controller->canAssociateAudioAndVideoDevices());
    EXPECT_EQ(microphoneAfterCamera(1), inner);
    devices.unplug(third);

    // Pairing is possible again, but a microphone chosen by hand stays: the inner camera no longer
    // brings its own.
    controller->selectInputSourceItem(controller->audioInputSourceItems().at(1));
    EXPECT_EQ(microphoneAfterCamera(0), outer);
}

TEST_F(CaptureSources, KeepsTheSelectedQualityAcrossListsAndAppliesIt) {
    devices.addCamera();
    const auto output = std::static_pointer_cast<TLCaptureMovieFileOutput>(controller->fileOutput());
    const auto identifier = watch("selectedQualityItem.identifier");
    const auto width = [&] {
        return PNValueForKey(output->outputSettingsForConnection(*output->connections().at(0)), TLVideoWidthKey);
    };
    EXPECT_EQ(identifier(), TLCaptureSessionPresetHigh);

    controller->setCaptureQualityItems({quality("small", 100), quality("large", 200)});
    EXPECT_EQ(identifier(), "small");
    // The new list has "large" in front, yet "small" stays selected by its identifier. Its width
    // is now 150 from the new item, not 100 from the old.
    controller->setCaptureQualityItems({quality("large", 300), quality("small", 150)});
    EXPECT_EQ(width(), 150);
    // Another camera must not lose the setting, so the width is read again from the output's first
    // connection.
    selection().setVideoDevice(devices.addCamera("Other"));
    EXPECT_EQ(width(), 150);

    controller->setSelectedQualityItem(PNMake<TLCaptureQualityItem>("unheard of", "?"));
    EXPECT_EQ(controller->session()->sessionPreset(), TLCaptureSessionPresetHigh);
    controller->setCaptureQualityItems({});
    EXPECT_EQ(identifier(), nullptr);
}

} // namespace
