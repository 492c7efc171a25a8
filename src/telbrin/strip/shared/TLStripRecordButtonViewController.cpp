/*
 * Builds a row of a record button and a status view, and keeps both in step with the model. A
 * change in what nextOperation depends on runs updateRecordButton, which gets the next operation
 * and sets the button's look, target, action and enabled state together. The status view follows
 * the model through bindings alone, with the red dot's going through redDotViewHidden.
 */
#include "telbrin/strip/shared/TLStripRecordButtonViewController.h"

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNImageView.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "telbrin/capture/TLRecordingLabels.h"
#include "telbrin/capture/TLRecordingOperation.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLFontAdditions.h"
#include "telbrin/utilities/TLImageAdditions.h"

namespace {

using Symbol = TLRecordingOperation::Symbol;

struct ButtonLook {
    std::string_view imageName;
    std::string_view titleKey;
    std::optional<PNColor> bezelColor{};
};

// A symbol other than Record or Pause gets the stop look. Only Record has a bezel colour.
ButtonLook lookOf(Symbol symbol) {
    if (symbol == Symbol::Record)
        return {"CaptureRecordKeyrailTemplate", "KEYRAIL_START_RECORDING_BUTTON_TITLE", PNColor::systemRedColor()};
    if (symbol == Symbol::Pause)
        return {"CapturePauseKeyrailTemplate", "KEYRAIL_PAUSE_RECORDING_BUTTON_TITLE"};
    return {"CaptureStopKeyrailTemplate", "KEYRAIL_STOP_RECORDING_BUTTON_TITLE"};
}

std::shared_ptr<PNView> makeRedDot() {
    const auto dot = PNMake<PNImageView>();
    dot->setAccessibilityRole(PNAccessibilityRole::None);
    dot->setImage(PNImage::imageWithSize({10, 11}, false, [](DWContext& context, const DWRect&) {
        context.fillPath(DWPath::oval({0, 0, 10, 10}), PNColor::systemRedColor());
    }));
    return dot;
}

} // namespace

void TLStripRecordButtonViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("optionKeyPressed", &Self::isOptionKeyPressed, &Self::setOptionKeyPressed);
    keys.add("redDotViewHidden", &Self::isRedDotViewHidden).dependsOn(inModel("recording"), inModel("paused"));
    // This key has no getter and serves only to be observed. It must depend on everything
    // updateRecordButton reads, or the button would go stale. Which permission counts varies with
    // the operation, so all of them are added.
    PNKey& operation = keys.add("nextOperation").dependsOn(inModel("recording"), inModel("paused"), "optionKeyPressed");
    for (const std::string_view key : TLRecordingPermissionKeys)
        operation.dependsOn(inModel(key));
}

void TLStripRecordButtonViewController::loadView() {
    _recordButton = PNButton::buttonWithTitle("");
    // Needs the button made above, since Initial runs updateRecordButton at once.
    _buttonObservation = observe("nextOperation", PNObserve::Initial, [this] { updateRecordButton(); });

    const auto status = makeStatusView();
    const auto row = PNStackView::stackViewWithViews({_recordButton, status});
    row->setSpacing(16);
    // A width of 0 at priority 250 cannot be met, but pulls the row as narrow as its contents
    // allow. The button's minimum of 144 is required and wins.
    PNLayoutConstraint::activate({(row->widthAnchor() == 0)->withPriority(250),
                                  row->heightAnchor() == PNKeyrailWindow::height,
                                  status->heightAnchor() == row->heightAnchor(), _recordButton->widthAnchor() >= 144});
    setView(row);
}

std::shared_ptr<PNView> TLStripRecordButtonViewController::makeStatusView() {
    const PNFont font = TLCompactMonospacedTimeFontOfSize(15);
    const auto dot = makeRedDot();
    const auto time = TLMakeRecordedTimeLabel(font);
    const auto size = TLMakeRecordedFileSizeLabel(font);
    const auto separator =
        PNTextField::labelWithString(TLLocalizedString("KEYRAIL_RECORDED_TIME_AND_FILE_SIZE_SEPARATOR_LABEL"));
    time->setAlignment(PNTextAlignment::Right);
    separator->setAccessibilityRole(PNAccessibilityRole::None);
    separator->setAlignment(PNTextAlignment::Center);
    separator->setFont(font);

    const auto status = PNStackView::stackViewWithViews({dot, time, separator, size});
    status->setSpacing(1);
    status->setCustomSpacing(4, *dot);
    // A hidden dot keeps its place, so the time and size do not shift when the recording is
    // paused.
    status->setDetachesHiddenViews(false);
    for (const auto& label : {time, separator, size})
        PNLayoutConstraint::activate({label->firstBaselineAnchor() == status->bottomAnchor() - labelBaseline});

    bindObject(status, PNHiddenBinding, inModel("recording"), PNBindingOptions::negated());
    // The dot also goes by `paused`, the whole status only by `recording`, so a pause hides the
    // dot and leaves the time and size.
    bindObject(dot, PNHiddenBinding, "redDotViewHidden");
    bindObject(time, PNValueBinding, inModel("recordedTime"));
    bindObject(size, PNValueBinding, inModel("recordedFileSize"));
    return status;
}

void TLStripRecordButtonViewController::updateRecordButton() {
    const Model& model = captureController();
    // The model may be null, and then counts as not paused.
    const auto operation = TLRecordingOperation::next(isRecording(), model && model->isPaused(), _isOptionKeyPressed);
    const ButtonLook look = lookOf(operation.symbol);
    _recordButton->setAccessibilityLabel(TLLocalizedString(operation.accessibilityLabelKey));
    // The cast of a null model gives null, so the button then has no target.
    _recordButton->setTarget(dynamic_cast<PNObject*>(model.get()));
    _recordButton->setAction(std::string(operation.action));
    // Set even when empty, so that the red of the record look does not stay on for pause or stop.
    _recordButton->setBezelColor(look.bezelColor);
    // The key differs from one operation to the next, so it is read here on each update instead of
    // being bound once.
    _recordButton->setEnabled(valueForKeyPath(inModel(operation.permissionKey)).as<bool>());
    _recordButton->setImage(TLImageNamed(look.imageName));
    _recordButton->setTitle(TLLocalizedString(look.titleKey));
}
