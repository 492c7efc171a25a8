/*
 * Runs the recording bar of both generations against recorders of a host and against a capture
 * controller with simulated devices. The recorders announce each change by key, the bar follows,
 * and contents() turns what shows into a list of strings that a test can compare. Taps go the
 * other way, from a button through the provider to the model. RecordingBar takes the generation as
 * its parameter and works through the providers' common base, so one test body covers both.
 */
#include "platform/graphics/PNImage.h"
#include "platform/graphics/PNImageNames.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNSegmentedControl.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/media/CaptureDevices.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestStrip.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/strip/keyband/TLKeybandRecordingControlsController.h"
#include "telbrin/strip/keyband/TLKeybandRecordingControlsProvider.h"
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsController.h"
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsProvider.h"

#include <gmock/gmock.h>

using namespace testing;
using enum TLRecordingControlsType;

namespace {

using Titles = std::vector<std::string>;

/// A host's recorder with only what it must have.
class PlainRecorder : public PNObject,
                      public TLKeyrailRecordingControlsControlling,
                      public TLKeybandRecordingControlsControlling {
    PN_OBJECT(PlainRecorder, PNObject);

public:
    void startRecording() override { assign("recording", _isRecording, true); }
    void pauseRecording() override { assign("paused", _isPaused, true); }
    void resumeRecording() override { assign("paused", _isPaused, false); }
    // The inner assignment clears the pause and yields the false that "recording" is then given.
    void stopRecording() override { assign("recording", _isRecording, _isPaused = false); }
    bool canStartRecording() const override { return true; }
    bool canPauseRecording() const override { return true; }
    bool canResumeRecording() const override { return true; }
    bool canStopRecording() const override { return _canStop; }
    bool isRecording() const override { return _isRecording; }
    bool isPaused() const override { return _isPaused; }
    double recordedTime() const override { return _time; }
    // Shows as "2.0 MB", so the bar counts a megabyte as 1,000,000 bytes.
    std::int64_t recordedFileSize() const override { return 2'000'000; }

    void setTime(double time) { assign("recordedTime", _time, time); }
    void setCanStop(bool can) { assign("canStopRecording", _canStop, can); }

private:
    static void declareKeys(PNKeys<Self>& keys) {
        // These are the names that the assign() calls above use; a new one there belongs in this
        // list too.
        for (const char* key : {"recording", "paused", "recordedTime", "canStopRecording"})
            keys.add(key);
    }

    bool _isRecording = false;
    bool _isPaused = false;
    bool _canStop = true;
    double _time = 0;
};

/// One that also has microphones and screens. "Inside" is built in, and "Silence" stands for no sound.
class ScreenRecorder final : public PlainRecorder {
    PN_OBJECT(ScreenRecorder, PlainRecorder);

public:
    using Rail = TLKeyrailCaptureInputSourceItem;
    using Band = TLKeybandCaptureInputSourceItem;

    std::vector<TLKeyrailSource> audioKeyrailInputSourceItems() const override { return items<Rail>(_microphones); }
    std::vector<TLKeybandSource> audioKeybandInputSourceItems() const override { return items<Band>(_microphones); }
    std::vector<TLKeyrailSource> screenKeyrailInputSourceItems() const override {
        return items<Rail>({"Left", "Right"});
    }
    std::vector<TLKeybandSource> screenKeybandInputSourceItems() const override {
        return items<Band>({"Left", "Right"});
    }
    // The chosen title is wrapped in a list of one, so the first element exists whatever the title
    // is, even one that is no longer among the microphones.
    TLKeyrailSource selectedAudioKeyrailInputSourceItem() const override { return items<Rail>({selected})[0]; }
    TLKeybandSource selectedAudioKeybandInputSourceItem() const override { return items<Band>({selected})[0]; }
    void selectKeyrailInputSourceItem(const TLKeyrailSource& item) override {
        assign("selected", selected, *item->title());
    }
    void selectKeybandInputSourceItem(const TLKeybandSource& item) override {
        assign("selected", selected, *item->title());
    }

    void setMicrophones(Titles titles) { assign("microphones", _microphones, std::move(titles)); }

    std::string selected = "Inside";

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("microphones");
        keys.add("selected");
        // Each generation has its own key names for the items and the selected item. Making them
        // depend on the two plain keys lets one assign() notify whichever bar is watching.
        for (const auto& generation : {TLKeyrailRecordingGeneration(), TLKeybandRecordingGeneration()}) {
            keys.add(generation.audio.itemsKey).dependsOn("microphones");
            keys.add(generation.audio.selectedKey).dependsOn("selected");
        }
    }

    // Makes new items on every call, so the selected item is not the same object as its twin in
    // the list and has to be matched by equality. The title sets the flags: "Inside" the first,
    // "Silence" the second, and "Broken" clears the last, which disables its button.
    template <class Item>
    static std::vector<std::shared_ptr<Item>> items(const Titles& titles) {
        std::vector<std::shared_ptr<Item>> made;
        for (const std::string& title : titles)
            made.push_back(PNMake<Item>(title, title == "Inside", title == "Silence", title != "Broken"));
        return made;
    }

    Titles _microphones{"Inside", "Silence"};
};

enum class Generation { Keyrail, Keyband };

class RecordingBar : public TestWithParam<Generation> {
protected:
    RecordingBar() {
        // The two branches make pointers of different types. Converting the first to Provider
        // gives the conditional a type that the second converts to as well.
        provider = isKeyrail() ? Provider(PNMake<TLKeyrailRecordingControlsProvider>())
                               : PNMake<TLKeybandRecordingControlsProvider>();
        strip.show(provider->keyrail());
    }

    ~RecordingBar() override {
        // Layout messages logged at any time in the test make it fail here, while the log and the
        // strip still exist.
        for (const PNLogEntry& entry : log.entries())
            EXPECT_NE(entry.category, "Layout") << entry.message;
    }

    static bool isKeyrail() { return GetParam() == Generation::Keyrail; }
    // Goes by key path because the call is made through the common base; null takes the model
    // away.
    void setModel(const PNValue& model) { provider->setValueForKeyPath(model, "recordingControlsController"); }

    /// What the strip reads from left to right. "*" marks a chosen button, and "()" a disabled one.
    Titles contents() {
        strip.update();
        Titles texts;
        // Headings and times come from text fields, buttons from their accessibility labels. The
        // star goes inside the parentheses, so a button that is both chosen and disabled would
        // read "(Lid*)".
        for (const auto& control : shownViews<PNControl>(*strip.strip().contentView())) {
            if (const auto* label = dynamic_cast<PNTextField*>(control.get()))
                texts.push_back(label->stringValue());
            if (const auto* button = dynamic_cast<PNButton*>(control.get())) {
                const std::string title = button->accessibilityLabel() + (button->isOn() ? "*" : "");
                texts.push_back(button->isEnabled() ? title : "(" + title + ")");
            }
        }
        return texts;
    }

    // Updates first, so a button that has just appeared is found. The shared pointer lets a test
    // keep the button and watch it through later changes of the layout.
    std::shared_ptr<PNButton> button(std::string_view label) {
        strip.update();
        if (auto found = strip.find<PNButton>(label))
            return found;
        throw std::runtime_error("No button shows for " + std::string(label));
    }

    void tap(std::string_view label) { strip.tap(button(label)); }
    bool showsSegments() { return !shownViews<PNSegmentedControl>(*strip.strip().contentView()).empty(); }

    using Provider = std::shared_ptr<TLStripRecordingProvider>;
    TestClock clock;
    LogRecorder log;
    Provider provider;
    TestStrip strip{nullptr, {1100, 100}};
};

// The lambda names the cases, so a failure reads "/Keyrail" or "/Keyband" where GoogleTest would
// otherwise give an index.
INSTANTIATE_TEST_SUITE_P(, RecordingBar, Values(Generation::Keyrail, Generation::Keyband),
                         [](const auto& test) { return test.param == Generation::Keyrail ? "Keyrail" : "Keyband"; });

TEST_P(RecordingBar, DrivesAHostsRecorder) {
    EXPECT_THAT(contents(), ElementsAre("(Start recording)"));
    const auto recorder = PNMake<PlainRecorder>();
    setModel(recorder);
    tap("Start recording");
    recorder->setTime(65);
    EXPECT_THAT(contents(), ElementsAre("Stop recording", EndsWith("1:05"), " · ", "2.0 MB"));
    // Remembered so that the time can be shown to stay in place when the button beside it changes
    // from stop to pause.
    const DWPoint timePlace = Spot(strip.find("Recording time")).location;

    // The option key changes what the record button offers: pause in place of stop while
    // recording, and stop in place of resume while paused.
    provider->setOptionKeyPressed(true);
    tap("Pause recording");
    EXPECT_TRUE(recorder->isPaused());
    EXPECT_EQ(button("Stop recording")->bezelColor(), std::nullopt);
    EXPECT_EQ(Spot(strip.find("Recording time")).location, timePlace);
    provider->setOptionKeyPressed(false);
    EXPECT_EQ(button("Resume recording")->bezelColor(), PNColor::systemRedColor());
    tap("Resume recording");

    recorder->setCanStop(false);
    EXPECT_THAT(contents(), Contains("(Stop recording)"));
    recorder->setCanStop(true);
    tap("Stop recording");
    EXPECT_THAT(contents(), ElementsAre("Start recording"));
}

TEST_P(RecordingBar, OutlivesAHostsRecorder) {
    auto recorder = PNMake<ScreenRecorder>();
    provider->setControlsType(Microphone);
    setModel(recorder);
    // An adapter that is given directly leaves the recorder's life to the host.
    const auto adapter = provider->captureController();
    setModel(nullptr);
    provider->setCaptureController(adapter);
    ASSERT_THAT(contents(), ElementsAre("Start recording", "Microphone", "Inside*", "Silence"));

    // The exchange clears the test's own pointer, so expiry shows that the adapter holds no strong
    // reference.
    const std::weak_ptr<PNObject> weakRecorder = std::exchange(recorder, nullptr);
    EXPECT_TRUE(weakRecorder.expired());
    // The buttons still show, as nothing has told the bar of the loss. The taps must get through
    // without a recorder, after which the adapter answers no to everything.
    tap("Start recording");
    tap("Silence");
    EXPECT_FALSE(adapter->isRecording() || adapter->canStartRecording());
}

TEST_P(RecordingBar, PicksItsLayoutByTheNumberOfSources) {
    const auto recorder = PNMake<ScreenRecorder>();
    setModel(recorder);
    EXPECT_THAT(contents(), ElementsAre("Start recording"));

    provider->setControlsType(Microphone);
    tap("Silence");
    EXPECT_THAT(contents(), ElementsAre("Start recording", "Microphone", "Inside", "Silence*"));
    EXPECT_TRUE(showsSegments());

    // Two microphones fit a segmented control; a third changes the picker to separate buttons.
    recorder->setMicrophones({"Inside", "Silence", "Broken"});
    tap("Inside");
    // A second tap on the chosen microphone must leave it chosen, not switch it off.
    tap("Inside");
    EXPECT_THAT(contents(), ElementsAre("Start recording", "Microphone", "Inside*", "Silence", "(Broken)"));
    EXPECT_FALSE(showsSegments());

    recorder->setMicrophones({"Inside", "Desk"});
    tap("Desk");
    EXPECT_EQ(recorder->selected, "Desk");
    // A narrow strip cuts the titles short rather than push a segment out.
    strip->setContentSize({480, 100});
    strip.update();
    // The right edge is converted to the coordinates of the whole strip, which is now 480 points
    // wide.
    EXPECT_LE(button("Desk")->convertRectToView(button("Desk")->bounds(), nullptr).maxX(), 480);
    provider->setControlsType(MicrophoneList);
    EXPECT_TRUE(showsSegments());

    recorder->startRecording();
    // The picker is hidden during a recording. Matching on a substring also rules out the forms
    // "Desk*" and "(Desk)".
    EXPECT_THAT(contents(), Not(Contains(HasSubstr("Desk"))));
    recorder->stopRecording();
    EXPECT_THAT(contents(), Contains("Desk*"));
    // With one microphone left there is nothing to pick, even though "Desk" is still the selected
    // title.
    recorder->setMicrophones({"Inside"});
    EXPECT_THAT(contents(), ElementsAre("Start recording"));
}

TEST_P(RecordingBar, OffersTheSoundOfAScreenRecording) {
    const auto recorder = PNMake<ScreenRecorder>();
    setModel(recorder);
    provider->setControlsType(Screen);
    EXPECT_THAT(contents(), ElementsAre("Start recording", "Left", "Right", "Microphone"));
    const auto microphone = button("Microphone");
    // With just "Inside" and "Silence" the button is a switch: the first tap mutes and the second
    // brings the sound back. Its width must stay at 72 for both images.
    for (const auto image : {PNImageNameKeyrailAudioInputMuteTemplate, PNImageNameKeyrailAudioInputTemplate}) {
        tap("Microphone");
        EXPECT_EQ(microphone->image()->name(), image);
        EXPECT_EQ(microphone->frame().width(), 72);
    }

    // A third source turns the same button from a switch into one that opens a list.
    recorder->setMicrophones({"Inside", "Silence", "Desk"});
    EXPECT_TRUE(microphone->showsDisclosureChevron());
    tap("Microphone");
    EXPECT_THAT(contents(), ElementsAre("Close", "Microphone", "Inside*", "Silence", "Desk"));
    tap("Desk");
    EXPECT_EQ(strip.strip().shownPopover(), nullptr);
    // The title of the chosen microphone takes the place of the image, and the button doubles from
    // 72 to 144 points.
    EXPECT_EQ(microphone->title(), "Desk");
    EXPECT_EQ(microphone->image(), nullptr);
    EXPECT_EQ(microphone->frame().width(), 144);

    setModel(nullptr);
    EXPECT_THAT(contents(), ElementsAre("(Start recording)", "(Microphone)"));
}

TEST_P(RecordingBar, FollowsTheDevicesOfACaptureController) {
    CaptureDevices devices;
    const auto controller = PNMake<TLCaptureController>();
    controller->session();
    setModel(controller);
    EXPECT_EQ(provider->captureController(), controller);
    EXPECT_THAT(contents(), ElementsAre("(Start recording)"));

    devices.addCamera("Lid", CaptureDevices::Location::BuiltIn);
    const auto webcam = devices.addCamera("Webcam");
    tap("Webcam");
    EXPECT_THAT(contents(), ElementsAre("(Start recording)", "Lid", "Webcam*"));
    EXPECT_TRUE(showsSegments());

    const auto desk = devices.addMicrophone("Desk");
    devices.addMicrophone("Headset");
    tap("Headset");
    // Headings appear once there are both cameras and microphones to choose from; with cameras
    // alone there was none.
    EXPECT_THAT(contents(),
                ElementsAre("(Start recording)", "Camera", "Lid", "Webcam*", "Microphone", "Desk", "Headset*"));

    // One device goes while a finger is on its button, and then the chosen one.
    const Spot place = button("Desk");
    strip.touch(PNTouchPhase::Began, place);
    devices.unplug(desk);
    strip.touch(PNTouchPhase::Ended, place);
    devices.unplug(webcam);
    // Losing the chosen webcam leaves the picker up, so Lid can still be tapped. After that there
    // is one camera and one microphone, and both pickers go.
    tap("Lid");
    EXPECT_THAT(contents(), ElementsAre("(Start recording)"));
    EXPECT_EQ(controller->selectedAudioInputSourceItem()->localizedDisplayName(), "Headset");

    // The search for wireless devices goes with the model that the picker had on appearing, until it disappears:
    // this controller came after, and one that comes later takes nothing over.
    EXPECT_FALSE(TLCaptureDevice::discoversWirelessDevices());
    // Showing no bar and then the same one again makes the picker disappear and appear anew, this
    // time with the controller already set.
    strip.show(std::shared_ptr<PNKeyrail>());
    strip.show(provider->keyrail());
    // Called for the update it makes; the strings are not needed.
    contents();
    EXPECT_EQ(TLCaptureDevice::discoversWirelessDevices(), isKeyrail());
    // Taking the model away must not change the search while the picker shows. It ends when the
    // bar leaves the strip.
    setModel(nullptr);
    EXPECT_EQ(TLCaptureDevice::discoversWirelessDevices(), isKeyrail());
    strip.show(std::shared_ptr<PNKeyrail>());
    EXPECT_FALSE(TLCaptureDevice::discoversWirelessDevices());
}

TEST_P(RecordingBar, MakesOnlyItsOwnItemsAndEachOnce) {
    // Builds identifiers such as "telbrin.keyrail.recording.customFixedSpace".
    const auto item = [&](const std::string& generation, const std::string& name) {
        return provider->makeItemForIdentifier(*provider->keyrail(), "telbrin." + generation + ".recording." + name);
    };
    const std::string own = isKeyrail() ? "keyrail" : "keyband";
    for (const char* name : {"recordingControls", "captureInputSourceSelection", "audioCaptureDeviceSelectionButton",
                             "audioCaptureDeviceSelection", "customFlexibleSpace", "customFixedSpace"}) {
        EXPECT_NE(item(own, name), nullptr) << name;
        // Asking twice must give the same object, not a second item for the same identifier.
        EXPECT_EQ(item(own, name), item(own, name));
        EXPECT_EQ(item(isKeyrail() ? "keyband" : "keyrail", name), nullptr);
    }
    EXPECT_EQ(item(own, "recordingControlsGroup") != nullptr, isKeyrail());
}

// Equality here depends on which side is asked. An item with a represented object compares that
// object, while one without compares what it shows, so `plain` equals `standing` but not the other
// way round.
TEST(StripCaptureSource, ComparesWhatTheFirstStandsFor) {
    using Item = TLKeyrailCaptureInputSourceItem;
    const auto plain = PNMake<Item>("Desk");
    const auto standing = PNMake<Item>("Desk");
    standing->setRepresentedObject(PNMake<PNObject>());
    // Equal items need equal hashes, or hashed collections would miss them.
    EXPECT_TRUE(plain->isEqual(*standing) && plain->hash() == standing->hash());
    EXPECT_FALSE(standing->isEqual(*plain));
    EXPECT_FALSE(plain->isEqual(*PNMake<Item>("Desk", false, false, false)));
    EXPECT_FALSE(plain->isEqual(*PNMake<TLKeybandCaptureInputSourceItem>("Desk")));
    // This item comes from a new controller on which no camera has been chosen, and it does not
    // even equal itself.
    const auto untitled = PNMake<TLCaptureController>()->selectedVideoKeyrailInputSourceItem();
    EXPECT_FALSE(untitled->isEqual(*untitled));
}

} // namespace
