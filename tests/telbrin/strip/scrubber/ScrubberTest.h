/*
 * Gives the scrubber tests a real controller and slider in a test window, driven by a test clock
 * and a scripted player. load() hands the controller a new PreviewModel, which records what it is
 * asked for; a test calls the answer in such a record when the previews should arrive, then
 * update() to let the effects reach the screen. Positions follow from the layout in the
 * constructor, so the numbers in at() and that layout must change together.
 */
#pragma once

#include "platform/graphics/PNImage.h"
#include "support/media/ScriptedPlayer.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestWindow.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/strip/keyband/TLKeybandScrubberController.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubberController.h"
#include "telbrin/strip/shared/TLStripTrackView.h"

#include <gmock/gmock.h>

/// A real controller over a scripted player, whose requests for previews wait for the test to answer them.
class PreviewModel : public TLPlayerController {
    PN_OBJECT(PreviewModel, TLPlayerController);

public:
    struct ThumbnailRequest {
        std::vector<double> times;
        double tolerance;
        // Hides the different callbacks of the two generations, so that a test answers both alike,
        // as late as it likes.
        std::function<void(const TLThumbnails&)> answer;
    };
    struct SampleRequest {
        std::int64_t count;
        TLAmplitudeSamplesHandler answer;
    };

    explicit PreviewModel(const MediaScript& script = {}) : Base(PNMake<ScriptedPlayer>(script)) {}

    // The cast holds because the constructor gives the model a ScriptedPlayer.
    ScriptedItem& item() const { return static_cast<ScriptedPlayer&>(*player()).item(); }

    /// An empty answer is a request that gave up.
    void generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize, TLThumbnailRequestType,
                                           TLThumbnailHandler handler) override {
        thumbnailRequests.push_back({times, tolerance, [handler](const auto& list) { handler(list, list.empty()); }});
    }
    void generateKeybandThumbnailsForTimes(std::vector<double> times, DWSize, TLThumbnailRequestType,
                                           TLKeybandThumbnailCompletion completion) override {
        thumbnailRequests.push_back({times, 0, [completion](const auto& list) { completion(list, nullptr); }});
    }
    void generateKeyrailAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override {
        sampleRequests.push_back({count, handler});
    }
    void generateKeybandAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override {
        sampleRequests.push_back({count, handler});
    }
    // Cancels are counted and no request is dropped, so a test can still answer one that was
    // cancelled.
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType) override { ++cancels; }
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestTypeLegacy(TLThumbnailRequestType) override {
        ++cancels;
    }

    // In the order asked, with the newest at the back; answered requests stay in the list.
    std::vector<ThumbnailRequest> thumbnailRequests;
    std::vector<SampleRequest> sampleRequests;
    int cancels = 0;
};

/// Plain pictures: red before `change`, and blue from then on.
inline TLThumbnails thumbnailsAt(const std::vector<double>& times, double change = 30) {
    const auto picture = [](PNColor color) {
        return PNImage::imageWithSize(
            {16, 9}, false, [color](DWContext& context, const DWRect& rect) { context.fillRect(rect, color); });
    };
    const auto red = picture({1, 0, 0}), blue = picture({0, 0, 1});
    TLThumbnails thumbnails;
    // A NaN time fails the comparison and gets the blue picture.
    for (const double time : times)
        thumbnails.push_back(PNMake<TLThumbnail>(time < change ? red : blue, time));
    return thumbnails;
}

enum class Generation { Keyrail, Keyband };

inline std::string nameOfGeneration(const testing::TestParamInfo<Generation>& info) {
    return info.param == Generation::Keyrail ? "Keyrail" : "Keyband";
}

/// A scrubber controller in a window, over a minute of video. The knob travels 600 points: ten for each second.
class ScrubberTest : public testing::TestWithParam<Generation> {
protected:
    ScrubberTest() {
        if (isKeyrail())
            controller = PNMake<TLKeyrailScrubberController>();
        else
            controller = PNMake<TLKeybandScrubberController>();
        slider = controller->scrubber();
        slider->setTranslatesAutoresizingMaskIntoConstraints(false);
        window.contentView().addSubview(slider);
        // Builds a constraint rather than comparing, and keeps it for setWidth(). 606 points are
        // 600 of travel and 6 for the width of the knob.
        width = slider->widthAnchor() == 606;
        // A left edge at 50 and half a knob put the knob's middle at 53 for 0 s, so at(20) is 53 +
        // 200 = 253.
        PNLayoutConstraint::activate({width, slider->leftAnchor() == window.contentView().leftAnchor() + 50,
                                      slider->centerYAnchor() == window.contentView().centerYAnchor(),
                                      slider->heightAnchor() == 30});
        load({});
    }

    // A Keyband completion holds the controller, which holds the model.
    ~ScrubberTest() override { controller->setPlayerController(nullptr); }

    bool isKeyrail() const { return GetParam() == Generation::Keyrail; }

    // The first update() lets the new player come to rest before the controller meets it, the
    // second lets the controller's requests reach the model.
    void load(const MediaScript& script) {
        model = PNMake<PreviewModel>(script);
        update();
        controller->setPlayerController(model);
        update();
    }

    /// Lets queues, layout and animations come to rest.
    void update() {
        // Queued work may change the layout, and layout may start animations, so the clock moves
        // after both and the window is brought up to date once more. Half a second of test time
        // passes here.
        settle();
        window.update();
        clock.advance(0.5);
        window.update();
    }

    void setWidth(double points) {
        width->setConstant(points);
        update();
    }

    void showAgain() {
        slider->setHidden(true);
        update();
        slider->setHidden(false);
        update();
    }

    void answerThumbnails() {
        // A copy, since answering may lead to new requests, and a growing list can move its
        // elements. There must be at least one request.
        const auto request = model->thumbnailRequests.back();
        request.answer(thumbnailsAt(request.times));
        update();
    }

    /// The middle of the knob when it is at that value.
    Spot at(double seconds) const { return window.at(53 + seconds * 10, 20); }
    /// What is seen of the knob, in the window.
    DWRect knobRect() const {
        const PNView& view = *slider->knobView()->expandableInnerKnobView();
        return view.convertRectToView(view.bounds(), nullptr);
    }
    const LMLayer::Layers& slots() const { return slider->trackView()->previewLayers(); }
    std::size_t filledSlots() const {
        return std::ranges::count_if(slots(), [](const auto& slot) { return slot->contents() != nullptr; });
    }
    double time() {
        // A seek may still be queued, and the item would then tell the former time.
        settle();
        return model->item().currentTime().seconds();
    }

    // Declared first and so destroyed last: it outlives the window, the model and the controller
    // below.
    TestClock clock;
    TestWindow window{nullptr, {720, 40}};
    std::shared_ptr<PreviewModel> model;
    std::shared_ptr<TLStripScrubberController> controller;
    std::shared_ptr<TLStripSlider> slider;
    std::shared_ptr<PNLayoutConstraint> width;
};
