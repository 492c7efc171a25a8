/*
 * Makes the secondary controls of the playback sets: menu buttons, zoom and full-screen toggles,
 * and the volume controls. Each function creates a control and then binds it through the set, so
 * visibility and state follow the player without further calls. makeAuxiliaryButtons collects the
 * buttons in a fixed order, which the floating panel uses directly and makeAuxiliaryControlsView
 * puts in a row behind a volume button.
 */
#include "platform/graphics/PNImageNames.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/controls/widgets/TLGlyphButton.h"
#include "telbrin/routing/TLOutputDevicePickerButton.h"

namespace {

using Set = TLPlayerControlsViewController;

constexpr PNEdgeInsets raisedByAPoint{.bottom = 1};

// For key paths that say when a view should show. The hidden binding needs the opposite, hence the
// negation: a true value gives hidden = false.
void showWhile(Set& set, const std::shared_ptr<PNView>& view, std::string_view keyPath) {
    set.bindObject(view, PNHiddenBinding, keyPath, PNBindingOptions::negated());
}

/// It has no target: the action finds the host view along the responder chain.
std::shared_ptr<PNButton> makeZoomButton(Set& set, const TLGlyph& zoomIn, const TLGlyph& zoomOut,
                                         std::string_view canZoomKeyPath) {
    // Both zoom buttons share the action and the zoomed state. They differ in their glyphs and in
    // the key path that decides whether they show, so content that can zoom one way shows one of
    // them.
    auto button = TLMakeGlyphButton("zoom", zoomIn, zoomOut);
    button->setAction("toggleZoom:");
    showWhile(set, button, canZoomKeyPath);
    set.bindObject(button, PNValueBinding, "playerView.zoomed");
    return button;
}

std::shared_ptr<PNView> makeVolumeButton(Set& set) {
    auto button = TLMakeVolumeButton(set, "playerController.volume");
    showWhile(set, button, "playerController.hasEnabledAudio");
    // The set is told of the button, so that it can reach it later without searching the view
    // tree.
    set.setVolumeButton(button);
    return button;
}

} // namespace

std::shared_ptr<PNButton> makeExternalPlaybackButton(Set& set) {
    auto button = TLMakeMenuButton<TLOutputDevicePickerButton>(
        set, "show external playback menu", {TLExternalPlaybackImageName}, "externalPlaybackButtonPressed:");
    // This key already says when to hide, so it is bound without the negation that showWhile adds.
    set.bindObject(button, PNHiddenBinding, "externalPlaybackButtonHidden");
    set.bindObject(button, "externalOutputDevicePicked", "outputDeviceMenuController.externalOutputDevicePicked");
    return button;
}

std::shared_ptr<PNButton> makeZoomHorizontallyButton(Set& set) {
    return makeZoomButton(set, {"ZoomInHorizontalTemplate"}, {"ZoomOutHorizontalTemplate"},
                          "playerView.canZoomHorizontally");
}

std::shared_ptr<PNButton> makeZoomVerticallyButton(Set& set) {
    return makeZoomButton(set, {"ZoomInVerticalTemplate", raisedByAPoint}, {"ZoomOutVerticalTemplate", raisedByAPoint},
                          "playerView.canZoomVertically");
}

std::shared_ptr<PNButton> makeMediaSelectionButton(Set& set) {
    auto button =
        TLMakeMenuButton(set, "show media selection menu", {"MediaSelectionTemplate"}, "mediaSelectionButtonPressed:");
    showWhile(set, button, "playerController.hasMediaSelectionOptions");
    return button;
}

std::shared_ptr<PNButton> makeChapterButton(Set& set) {
    auto button =
        TLMakeMenuButton(set, "show chapter menu", {PNPrivateChapters, raisedByAPoint}, "chapterButtonPressed:");
    showWhile(set, button, "playerController.hasContentChapters");
    return button;
}

std::shared_ptr<PNButton> makeShareButton(Set& set) {
    auto button = TLMakeMenuButton(set, "share", {PNImageNameShareTemplate, {.bottom = 2}}, "shareButtonPressed:");
    showWhile(set, button, "playerView.canShowSharingServiceButton");
    return button;
}

std::shared_ptr<PNButton> makeActionButton(Set& set) {
    auto button = TLMakeMenuButton(set, "show action menu", {"ActionTemplate"}, "actionButtonPressed:");
    // The menu itself serves as the condition: while the host view has none, the button is hidden.
    set.bindObject(button, PNHiddenBinding, "playerView.actionPopUpButtonMenu", PNBindingOptions::isNil());
    return button;
}

std::shared_ptr<PNButton> makeFullScreenButton(Set& set) {
    auto button = TLMakeGlyphButton("toggle full screen", {PNImageNameEnterFullScreenTemplate, raisedByAPoint},
                                    {PNImageNameExitFullScreenTemplate, raisedByAPoint});
    showWhile(set, button, "playerView.showsFullScreenToggleButton");
    set.bindObject(button, PNValueBinding, "playerView.isFullScreen");
    return button;
}

PNView::Views makeAuxiliaryButtons(Set& set) {
    // The order carries meaning. TLAuxiliaryControlsView gives later buttons higher priorities, so
    // as room runs out the external playback button leaves first and the full-screen button last.
    // The floating set also takes its Tab order from this list.
    return {makeExternalPlaybackButton(set), makeZoomHorizontallyButton(set), makeZoomVerticallyButton(set),
            makeMediaSelectionButton(set),   makeChapterButton(set),          makeShareButton(set),
            makeActionButton(set),           makeFullScreenButton(set)};
}

std::shared_ptr<PNStackView> makeAuxiliaryControlsView(Set& set, double spacing) {
    auto row = TLMakeView<PNStackView>();
    row->setSpacing(spacing);
    // Fixed from left to right, so the volume button stays at the left of the row in right-to-left
    // languages too.
    row->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    row->addView(makeVolumeButton(set), PNStackViewGravity::Trailing);
    for (const auto& button : makeAuxiliaryButtons(set))
        row->addView(button, PNStackViewGravity::Trailing);
    return row;
}

std::shared_ptr<TLScrollSliderView> makeVolumeControl(Set& set) {
    auto control =
        TLMakeVolumeControl(set, {"playerController", "volume", "changeVolumeToMinimum:", "changeVolumeToMaximum:"});
    showWhile(set, control, "playerController.hasEnabledAudio");
    // A second condition beside the one above; either is enough to hide the control. With audio
    // enabled but external playback active, hidden is false and hidden2 is true, so the control is
    // not shown.
    set.bindObject(control, "hidden2", "playerController.externalPlaybackActive");
    return control;
}
