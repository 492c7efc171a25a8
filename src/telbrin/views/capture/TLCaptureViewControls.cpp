// The control set, when it shows, and the events that reach the view.

#include "platform/runtime/PNException.h"
#include "telbrin/controls/capture/TLFloatingCaptureControlsViewController.h"
#include "telbrin/controls/capture/TLInlineCaptureControlsViewController.h"
#include "telbrin/controls/capture/TLInlineDeviceSelectionCaptureControlsViewController.h"
#include "telbrin/controls/container/TLControlsContainerViewController.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/utilities/TLViewAdditions.h"
#include "telbrin/views/capture/TLCaptureView.h"

namespace {

std::shared_ptr<TLCaptureControlsViewController> makeControlSet(TLCaptureViewControlsStyle style) {
    using enum TLCaptureViewControlsStyle;
    switch (style) {
    case Inline: return PNMake<TLInlineCaptureControlsViewController>();
    case Floating: return PNMake<TLFloatingCaptureControlsViewController>();
    case InlineDeviceSelection: return PNMake<TLInlineDeviceSelectionCaptureControlsViewController>();
    default: return nullptr;
    }
}

} // namespace

void TLCaptureView::declareControlsKeys(PNKeys<Self>& keys) {
    keys.add("controlsStyle", &Self::controlsStyle, &Self::setControlsStyle).exposedAsBinding();
    keys.add("captureControlsViewController", &Self::captureControlsViewController,
             &Self::setCaptureControlsViewController);
    keys.add("floatingCaptureControlsMargin", &Self::floatingCaptureControlsMargin,
             &Self::setFloatingCaptureControlsMargin);
    keys.add("controlsVisibility", &Self::_visibility);
    keys.add("showsControlsPane", &Self::showsControlsPane).dependsOn("controlsVisibility.showsControlsPane");
    keys.add("prefersUnobscuredContent", &Self::prefersUnobscuredContent).dependsOn("showsControlsPane");
    keys.add("noHideAreaViews", &Self::noHideAreaViews, &Self::setNoHideAreaViews);
    keys.extend("keyrail").dependsOn("captureControlsViewController.keyrail");
}

void TLCaptureView::setControlsStyle(TLCaptureViewControlsStyle style) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("controlsStyle");
    if (std::exchange(_controlsStyle, style) != style && _controlsContainer)
        replaceControlSet();
}

// The floating set reads the margin when the container places it, so a change shows with the next set.
void TLCaptureView::setFloatingCaptureControlsMargin(const TLMargin& margin) {
    if (!PNAssertMainThread())
        return;
    assignIfChanged("floatingCaptureControlsMargin", _floatingMargin, margin);
}

// The control set

void TLCaptureView::setUpControls() {
    _controlsContainer = PNMake<TLControlsContainerViewController>();
    _controlsContainer->view()->setAlphaValue(showsControlsPane() ? 1 : 0);
    TLAddFillingSubview(*this, _controlsContainer->view());
    replaceControlSet();
    _visibility->setTracksMouse(true);
    _visibility->start();
}

void TLCaptureView::replaceControlSet() {
    TLAuditedLog("CaptureView controls style changed to: %ld", _controlsStyle);
    takeFocusFromSubviews();
    setCaptureControlsViewController(makeControlSet(_controlsStyle));
    showCurrentControlsIn(*_controlsContainer);
    _visibility->showControlsTemporarily();
}

void TLCaptureView::setCaptureControlsViewController(std::shared_ptr<TLCaptureControlsViewController> controls) {
    if (!PNAssertMainThread())
        return;
    if (controls == _controls)
        return;
    auto change = changing("captureControlsViewController");
    detachControlSet();
    _controls = std::move(controls);
    attachControlSet();
}

void TLCaptureView::attachControlSet() {
    if (const auto controls = _controls) {
        controls->setCaptureController(_captureController);
        controls->setCaptureView(PNRetain(this));
    }
}

// The controller goes first: that closes the set's pop-ups, which tell the view so.
void TLCaptureView::detachControlSet() {
    if (const auto controls = _controls) {
        controls->setCaptureController(nullptr);
        controls->setCaptureView(nullptr);
    }
}

std::shared_ptr<TLControlsViewController> TLCaptureView::currentControlsViewController() const {
    return _controls;
}

// Visibility

PNView::Views TLCaptureView::viewsThatKeepControlsShown() {
    Views views = _noHideAreaViews;
    if (_controls)
        views.push_back(_controls->view());
    return views;
}

void TLCaptureView::animateControlsVisibility(bool isShown) {
    _controlsContainer->view()->animator().setAlphaValue(isShown ? 1 : 0);
}

// Events

void TLCaptureView::handleEvent(EventMethod method, const PNEvent& event) {
    // The focus stays on the view when the record button cannot take it, as while the session is starting.
    const auto recordingSet = std::dynamic_pointer_cast<TLCaptureControlsRecordingViewController>(_controls);
    if (recordingSet && method == &PNResponder::flagsChanged)
        recordingSet->flagsChanged(event);
    _visibility->handleEvent(method, event, [&] { Base::handleEvent(method, event); });
}

bool TLCaptureView::controllerCanHandle(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const {
    return _captureController->canHandleSelector(method, event, shouldIgnoreSpaceKey);
}
