/*
 * Arranges the shared capture controls in a single bar and adds a volume button that mutes and
 * restores the audio preview. The volume to go back to is kept in _unmutedVolume, which loadView()
 * first fills and volumeButtonPressed() renews at each mute.
 */
#include "telbrin/controls/capture/TLInlineCaptureControlsViewController.h"

#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/controls/capture/TLCaptureControls.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {
constexpr double recordButtonSide = 21;
}

void TLInlineCaptureControlsViewController::declareKeys(PNKeys<Self>& keys) {
    keys.action("volumeButtonPressed:", &Self::volumeButtonPressed);
}

void TLInlineCaptureControlsViewController::loadView() {
    const auto record = makeRecordControl(*this, recordButtonSide, 8);
    const auto status = makeRecordingStatusView(*this);
    const auto volumeButton = makeCaptureVolumeButton(*this);
    const auto volume = PNStackView::stackViewWithViews({volumeButton});
    const auto devices = makeCaptureDeviceControlsView(*this);

    const auto root = TLMakeView();
    root->setSubviews({record, status, volume, devices});
    const PNVisualFormat format({{"record", record},
                                 {"status", status},
                                 {"volume", volume},
                                 {"volumeButton", volumeButton},
                                 {"devices", devices}});
    format.activate("H:|-(16)-[record]-[status]-[volume][devices]|", PNLayoutFormatOptions::DirectionLeftToRight);
    // Each control has its own top distance to suit its height: in a bar 31 high, 5 + 21 / 2 for
    // the record square and 3 + 25 / 2 for status and devices all give a middle of 15.5.
    format.activate("V:|-(5)-[record]");
    format.activate("V:|-(3)-[status(25)]");
    format.activate("V:|-(1)-[volume(30)]");
    format.activate("V:[volumeButton(30)]");
    format.activate("V:|-(3)-[devices(25)]");
    // It is the status that takes up the slack.
    status->setContentHuggingPriority(1, PNLayoutOrientation::Horizontal);

    setKeyViewLoop({{recordButton(), volumeButton}, devices->arrangedSubviews()});
    setView(root);
    // A volume of 0 is not taken over, since unmuting would then restore silence.
    if (const auto controller = captureController(); controller && controller->audioPreviewVolume() > 0)
        _unmutedVolume = controller->audioPreviewVolume();
}

std::shared_ptr<PNImage> TLInlineCaptureControlsViewController::recordButtonImageNamed(std::string_view name) const {
    auto image = Base::recordButtonImageNamed(name);
    // The image is fitted to the record square, so that it fills the square at this set's smaller
    // size.
    if (image)
        image->setSize({recordButtonSide, recordButtonSide});
    return image;
}

void TLInlineCaptureControlsViewController::volumeButtonPressed(PNObject* sender) {
    PNParameterAssert(dynamic_cast<PNView*>(sender), "[sender isKindOfClass:[PNView class]]");
    const auto controller = captureController();
    if (!controller)
        return;
    const bool isAudible = controller->audioPreviewVolume() > 0;
    // The volume has to be saved before it is set to 0. Pressing at 0.6 stores 0.6 and mutes; the
    // next press finds 0, leaves the stored value alone and brings back 0.6.
    if (isAudible)
        _unmutedVolume = controller->audioPreviewVolume();
    controller->setAudioPreviewVolume(isAudible ? 0 : _unmutedVolume);
}
