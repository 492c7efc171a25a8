#pragma once

#include "telbrin/strip/shared/TLStripRecordingGeneration.h"
#include "telbrin/strip/shared/TLStripViewController.h"

/// The base of the controllers behind the items of a recording bar. Key: "captureController". Main thread.
class TLStripRecordingViewController : public TLStripViewController {
    PN_OBJECT(TLStripRecordingViewController, TLStripViewController);

public:
    using Model = std::shared_ptr<TLStripRecordingModel>;

    /// Without one, there is nothing to choose and nothing can be recorded.
    const Model& captureController() const { return _captureController; }
    void setCaptureController(Model model) {
        assignIfChanged("captureController", _captureController, std::move(model));
    }

protected:
    /// From the bottom of an item up to the baseline of its labels.
    static constexpr double labelBaseline = 10;

    static std::string inModel(std::string_view key) { return std::string("captureController.").append(key); }
    bool isRecording() const { return _captureController && _captureController->isRecording(); }

    /// For a subclass of one generation: makes the keys "sources" and "selectedSources", which have no value, notify
    /// when one of the model's lists or selections changes.
    template <class Controller>
    static void followSources(PNKeys<Controller>& keys, const TLStripRecordingGeneration& generation) {
        for (const auto& kind : {generation.video, generation.audio, generation.screen}) {
            keys.extend("sources").dependsOn(inModel(kind.itemsKey));
            keys.extend("selectedSources").dependsOn(inModel(kind.selectedKey));
        }
    }

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("captureController", &Self::captureController, &Self::setCaptureController);
        keys.add("sources");
        keys.add("selectedSources");
    }

    Model _captureController;
};
