#include "telbrin/views/audio/TLAudioView.h"

#include "platform/toolkit/PNVisualEffectView.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/playback/TLAudioPlaybackControlsViewController.h"
#include "telbrin/controls/trim/TLAudioTrimControlsViewController.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLAudioView::declareKeys(PNKeys<Self>& keys) {
    keys.add("playbackControlsViewController", &Self::playbackControlsViewController);
    keys.extend("keyrail").dependsOn("playbackControlsViewController.keyrail");
}

TLAudioView::TLAudioView(const DWRect& frame) : TLPlaybackView(frame) {
    TLAuditedLogProem(this);
}

TLAudioView::~TLAudioView() {
    TLAuditedLogProem(this);
}

std::vector<std::string> TLAudioView::restorableStateKeyPaths() const {
    return {"showsSharingServiceButton", "actionPopUpButtonMenu"};
}

void TLAudioView::encodeWithCoder(PNCoder& coder) {
    Base::encodeWithCoder(coder);
    coder.encodeObject(TLActionPopUpButtonMenuCoderKey, actionPopUpButtonMenu());
}

void TLAudioView::decodeWithCoder(PNCoder& coder) {
    Base::decodeWithCoder(coder);
    setActionPopUpButtonMenu(coder.decodeObject<PNMenu>(TLActionPopUpButtonMenuCoderKey));
}

void TLAudioView::setUp() {
    _backgroundView = PNMake<PNVisualEffectView>();
    TLAddFillingSubview(*this, _backgroundView);
    replaceCurrentControlsViewController(_controls ? _controls : PNMake<TLAudioPlaybackControlsViewController>());
}

void TLAudioView::attachControlSets(const std::shared_ptr<TLPlayerControlsHost>& host) {
    _controls->setPlayerView(host);
}

std::shared_ptr<TLControlsViewController> TLAudioView::currentControlsViewController() const {
    return _controls;
}

std::shared_ptr<TLTrimControlsViewController> TLAudioView::makeTrimControlsViewController() const {
    return PNMake<TLAudioTrimControlsViewController>();
}

void TLAudioView::trimmingDidChange() {
    if (isTrimming())
        replaceCurrentControlsViewController(trimControlsViewController());
    else
        replaceCurrentControlsViewController(PNMake<TLAudioPlaybackControlsViewController>());
}

void TLAudioView::replaceCurrentControlsViewController(std::shared_ptr<TLPlayerControlsViewController> controls) {
    if (_controls && hasBeenSetUp()) {
        takeFocusFromSubviews();
        _controls->view()->removeFromSuperview();
        _controls->setPlayerView(nullptr);
    }
    assign("playbackControlsViewController", _controls, controls);
    if (!hasBeenSetUp())
        return;

    controls->setPlayerView(hostForControlSets());
    _backgroundView->addSubview(controls->view());
    const PNVisualFormat format({{"playbackControlsView", controls->view()}});
    format.activate("H:|[playbackControlsView]|");
    format.activate("V:|-(22)-[playbackControlsView]|");
    didShowControls(controls.get());
}
