/*
 * Builds the strip's trim view and Trim button and ties them to whichever parent is set. The ties
 * are key paths that start at this controller's own "parentTrimViewController" key, so a change of
 * that key carries them over to the new parent. The trim view's delegate is not bound, and has to
 * be handed over separately. Clicks travel the other way, to the parent's "trim:" action.
 */
#include "telbrin/strip/keyrail/TLKeyrailTrimControlsViewController.h"

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLViewAdditions.h"

namespace {

constexpr double minimumTrimButtonWidth = 72;

std::string inParent(std::string_view keyPath) {
    return "parentTrimViewController." + std::string(keyPath);
}

} // namespace

void TLKeyrailTrimControlsViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("parentTrimViewController", &Self::parentTrimViewController, &Self::setParentTrimViewController);
    keys.action("trim:", &Self::trim);
}

void TLKeyrailTrimControlsViewController::didConstruct() {
    Base::didConstruct();
    // The button takes its tint from the first change after it is made, and keeps the strip's own until then.
    _observations += observe(inParent("enableTrimButton"), PNObserve::New, [this](const PNChange& change) {
        // The parent's key can change before loadView has made the button.
        if (_trimButton)
            _trimButton->setBezelColor(change.newValue.as<bool>() ? PNColor::systemYellowColor()
                                                                  : PNColor::controlColor());
    });
}

void TLKeyrailTrimControlsViewController::setParentTrimViewController(
    const std::shared_ptr<TLTrimViewDelegate>& parent) {
    if (parent == parentTrimViewController())
        return;
    // Tracking ends while the trim view still has its old delegate and the key still leads to the
    // old parent, so a drag under way is finished there and does not run on into the new one.
    // Before loadView there is no trim view to tell; makeKeyrailTrimView later takes the delegate
    // from _parent.
    if (_trimView) {
        _trimView->finishTracking();
        _trimView->setDelegate(parent);
    }
    assign("parentTrimViewController", _parent, parent);
}

void TLKeyrailTrimControlsViewController::trim(PNObject* sender) {
    // If the parent has gone, or is not a PNObject, the click does nothing.
    if (const auto parent = std::dynamic_pointer_cast<PNObject>(parentTrimViewController()))
        parent->performAction("trim:", sender);
}

void TLKeyrailTrimControlsViewController::viewWillAppear() {
    Base::viewWillAppear();
    _presence.setShowing(true);
}

void TLKeyrailTrimControlsViewController::viewDidDisappear() {
    Base::viewDidDisappear();
    _presence.setShowing(false);
}

// The view

void TLKeyrailTrimControlsViewController::loadView() {
    _trimView = makeKeyrailTrimView();
    _trimButton = makeKeyrailTrimButton();
    const auto view = PNMake<PNView>();
    view->setSubviews({_trimView, _trimButton});

    const PNVisualFormat format({{"trimView", _trimView}, {"trimButton", _trimButton}},
                                {{"height", PNKeyrailWindow::height}});
    // Fixed as left to right, so that the button stays to the right of the trim view in
    // right-to-left languages too.
    format.activate("H:|[trimView]-(11)-[trimButton]|", PNLayoutFormatOptions::DirectionLeftToRight);
    format.activate("V:|[trimView(height)]");
    format.activate("V:|[trimButton(height)]");
    setView(view);

    // Comes after the views are in place, since the handler already runs during this call.
    observeParent("playerView", [this](const PNValue& playerView) {
        _presence.setHostView(playerView.as<std::shared_ptr<TLStripHostView>>());
    });
}

std::shared_ptr<TLTrimView> TLKeyrailTrimControlsViewController::makeKeyrailTrimView() {
    auto view = TLMakeView<TLTrimView>();
    view->setStyle(TLTrimViewStyle::Keyrail);
    bindToParent(view, "maxValue", "playerController.contentDuration");
    bindToParent(view, "currentValue", "timeResolver.targetTime");
    // Here the binding and the parent's key share a name: "selectionEnd" is bound to
    // "parentTrimViewController.selectionEnd".
    for (const auto key : {"selectionStart", "selectionEnd", "maximumSelectionDuration"})
        bindToParent(view, key, key);
    bindToParent(view, "nominalFrameRate", "playerController.nominalFrameRate");
    view->setTrackViewControllers({makeTrackViewController()});
    view->setDelegate(_parent);
    return view;
}

std::shared_ptr<TLTrackViewController> TLKeyrailTrimControlsViewController::makeTrackViewController() {
    auto track = PNMake<TLTrackViewController>();
    track->setUpdatesDuringLiveResize(true);
    bindToParent(track, "playerController", "playerController");
    bindToParent(track, "showsAlternateMediaTrackPreview", "playerView.showsAlternateMediaTrackPreview");
    bindToParent(track, "trimThumbnailPlayerLayer", "playerView.keyrailThumbnailPlayerLayer");
    return track;
}

std::shared_ptr<PNButton> TLKeyrailTrimControlsViewController::makeKeyrailTrimButton() {
    auto button = PNButton::buttonWithTitle(TLLocalizedString("Trim"), this, "trim:");
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    // A lower limit and not a fixed width, so that a longer localized title can make the button
    // wider than 72.
    PNLayoutConstraint::activate({button->widthAnchor() >= minimumTrimButtonWidth});
    // The observer in didConstruct takes the tint from this same key, so the two change together.
    bindToParent(button, PNEnabledBinding, "enableTrimButton");
    return button;
}

void TLKeyrailTrimControlsViewController::bindToParent(const std::shared_ptr<PNObject>& object,
                                                       std::string_view binding, std::string_view keyPath) {
    bindObject(object, binding, inParent(keyPath));
}

void TLKeyrailTrimControlsViewController::observeParent(std::string_view keyPath,
                                                        const std::function<void(const PNValue&)>& handler) {
    // Initial hands over the value of the moment and New those that follow, so a handler needs no
    // separate first read.
    _observations += observe(inParent(keyPath), PNObserve::Initial | PNObserve::New,
                             [handler](const PNChange& change) { handler(change.newValue); });
}
