// The row with the timeline, and the one that takes its place for a live stream.

#include "telbrin/strip/keyrail/TLKeyrailScrubber.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubberExpandButton.h"
#include "telbrin/strip/shared/TLStripScrubberController.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"
#include "telbrin/utilities/TLViewAdditions.h"

#include <algorithm>

namespace {

// The fixed width of the buttons beside the scrubber when there is a background, and the least
// width of those in the live row.
constexpr double buttonWidth = 64;
// Stands right of the scrubber with or without a background, but left of it only with one.
constexpr double scrubberMargin = 3;
// Held at priority 998 against the row's 749, so the row lets optional buttons go before the
// scrubber gets narrower than this.
constexpr double minimumScrubberWidth = 167;
/// Without a background, the play button stands apart as any other in the strip does.
constexpr double freeButtonWidth = 72;
constexpr double freeScrubberMargin = 8;

// The lower number goes first: at 899 picture in picture leaves the row before the subtitle button
// at 900. A separator has the number of its button, so the two leave together.
constexpr PNStackViewVisibilityPriority mediaSelectionPriority = 900;
constexpr PNStackViewVisibilityPriority pictureInPicturePriority = 899;

} // namespace

void TLKeyrailScrubber::addControlsRow() {
    const auto scrubber = scrubberController().view();
    // The container takes the place in the row, so the margins around the scrubber can be
    // constraints inside it while the row's own spacing stays at zero.
    const auto scrubberContainer = TLMakeView();
    scrubberContainer->addSubview(scrubber);
    _inlinePlayButton = makePlayButton();
    _inlinePlayButtonSeparator = makeSeparatorView();
    // This constraint and the next are kept in members because the update methods below change
    // their constants when the look changes.
    _inlinePlayButtonWidthConstraint = _inlinePlayButton->widthAnchor() == buttonWidth;
    _scrubberLeftConstraint = scrubber->leftAnchor() == scrubberContainer->leftAnchor();

    // Under the compression resistance of buttons, and far under the scrubber's minimum.
    _controlsRow = makeRow({_inlinePlayButton, _inlinePlayButtonSeparator, scrubberContainer}, 749);
    // Stored before the row gets its delegate, because the delegate's methods lead to
    // updateRoundedCorners, which goes through these buttons.
    _optionalButtons = appendOptionalButtons(*_controlsRow);
    _controlsRow->setDelegate(PNWeak(this));
    PNLayoutConstraint::activate({_inlinePlayButtonWidthConstraint, _scrubberLeftConstraint,
                                  scrubber->rightAnchor() == scrubberContainer->rightAnchor() - scrubberMargin,
                                  scrubber->topAnchor() == scrubberContainer->topAnchor(),
                                  scrubber->bottomAnchor() == scrubberContainer->bottomAnchor(),
                                  (scrubberContainer->widthAnchor() >= minimumScrubberWidth)->withPriority(998)});
    // The separators keep their own width, since appendOptionalButtons leaves them out of its
    // answer.
    for (const auto& button : _optionalButtons)
        (button->widthAnchor() == buttonWidth)->setActive(true);
    // The live row is bound to the same key path the other way round, so one of the two rows is
    // visible at a time.
    bindObject(_controlsRow, PNHiddenBinding, isLiveKeyPath);

    _observations += observe("showsInlinePlayButton", [this] { updateInlinePlayButton(); });
    // The initial call sets the button, the inset and the corners for the first time. It has to
    // come after the steps above, because the three updates use the views and constraints made
    // there.
    _observations += observe("drawsBackground", PNObserve::Initial, [this] {
        updateInlinePlayButton();
        updateScrubberInset();
        updateRoundedCorners();
    });
}

void TLKeyrailScrubber::addLiveRow() {
    Views buttons{makeBack30SecondsButton(), makePlayButton(), makeSkipAheadButton()};
    // Over the compression resistance of buttons, which therefore shrink before any has to go.
    const auto row = makeRow({buttons[0], makeSeparatorView(), buttons[1], makeSeparatorView(), buttons[2]}, 751);
    row->setDistribution(PNStackViewDistribution::EqualCentering);
    // These are not added to _optionalButtons, which decides about the scrubber's corners and so
    // concerns the other row alone.
    for (const auto& button : appendOptionalButtons(*row))
        buttons.push_back(button);
    for (const auto& button : buttons) {
        // Equal hugging lets the buttons share out spare room, while the separators are left out
        // of it. When room is short, a button can shrink to 64 and no further.
        button->setContentHuggingPriority(stretchingPriority, PNLayoutOrientation::Horizontal);
        (button->widthAnchor() >= buttonWidth)->setActive(true);
    }
    bindObject(row, PNHiddenBinding, isLiveKeyPath, PNBindingOptions::negated());
}

std::shared_ptr<PNStackView> TLKeyrailScrubber::makeRow(const Views& views, PNLayoutPriority clippingResistance) {
    auto row = PNStackView::stackViewWithViews(views);
    // The separators part the views, so the row adds no space of its own.
    row->setSpacing(0);
    row->setClippingResistancePriority(clippingResistance, PNLayoutOrientation::Horizontal);
    // Fixed, so that in a language written from right to left the play button stays left of the
    // timeline.
    row->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    addRow(row);
    return row;
}

/// Answers the buttons. Each comes and goes with the separator before it.
PNView::Views TLKeyrailScrubber::appendOptionalButtons(PNStackView& row) {
    const auto mediaSelection = makeMediaSelectionButton();
    for (const auto& view : {makeSeparatorView(), mediaSelection}) {
        row.addArrangedSubview(view);
        row.setVisibilityPriority(mediaSelectionPriority, *view);
        // As with Cocoa's numbered hidden bindings, the view hides when either condition asks for
        // it. The button therefore shows when the host permits it and the model also has options
        // to offer.
        bindObject(view, PNHiddenBinding, "canShowMediaSelectionButton", PNBindingOptions::negated());
        bindObject(view, "hidden2", "playerController.hasKeyrailMediaSelectionOptions", PNBindingOptions::negated());
    }
    const auto pictureInPicture = makePictureInPictureButton();
    for (const auto& view : Views{makeSeparatorView(), pictureInPicture}) {
        row.addArrangedSubview(view);
        row.setVisibilityPriority(pictureInPicturePriority, *view);
        // This decides whether the button is there at all. Whether it can be used at the moment is
        // a separate binding, in makePictureInPictureButton, which merely enables or disables it.
        bindObject(view, PNHiddenBinding, "playerController.allowsPictureInPicturePlayback",
                   PNBindingOptions::negated());
    }
    return {mediaSelection, pictureInPicture};
}

// Their buttons

std::shared_ptr<PNButton> TLKeyrailScrubber::makeTransportButton(std::shared_ptr<PNImage> image) {
    return PNButton::buttonWithImage(std::move(image));
}

std::shared_ptr<TLStripExpandButton> TLKeyrailScrubber::makePlayheadButton(std::shared_ptr<PNImage> image) {
    return PNButton::buttonWithImage<TLKeyrailScrubberExpandButton>(std::move(image));
}

std::shared_ptr<PNView> TLKeyrailScrubber::makeMediaSelectionButton() {
    const auto controller = PNMake<TLKeyrailMediaSelectionButtonViewController>();
    controller->setDelegate(PNWeak(this));
    bindToModel(controller); // which also keeps it
    return controller->view();
}

std::shared_ptr<PNButton> TLKeyrailScrubber::makePictureInPictureButton() {
    // Starts without an image, as the initial call of update below sets one together with the
    // label.
    auto button = PNButton::buttonWithImage(nullptr, this, "actionPictureInPictureButtonTapped:");
    // The model is looked up on each run, so the button follows a change of model, and having none
    // counts as inactive. Image and accessibility label are set together, so that what is read out
    // matches what is shown. The method runs once per row, and each button gets an observation of
    // its own.
    const auto update = [this, button] {
        const auto model = this->model();
        const bool isActive = model && model->isPictureInPictureActive();
        button->setImage(TLImageNamed(isActive ? "StopPictureInPictureButtonKeyrailTemplate"
                                               : "StartPictureInPictureButtonKeyrailTemplate"));
        button->setAccessibilityLabel(TLLocalizedString(isActive
                                                            ? "KEYRAIL_STOP_PICTURE_IN_PICTURE_ACCESSIBILITY_LABEL"
                                                            : "KEYRAIL_START_PICTURE_IN_PICTURE_ACCESSIBILITY_LABEL"));
    };
    _observations += observe("playerController.pictureInPictureActive", PNObserve::Initial, update);
    bindObject(button, PNEnabledBinding, "playerController.canTogglePictureInPicture");
    return button;
}

// Around the scrubber

void TLKeyrailScrubber::updateInlinePlayButton() {
    _inlinePlayButton->setHidden(!showsInlinePlayButton());
    // The separator needs both conditions: without the button there is nothing to part, and
    // without a background the play button stands free.
    _inlinePlayButtonSeparator->setHidden(!showsInlinePlayButton() || !drawsBackground());
    _inlinePlayButtonWidthConstraint->setConstant(drawsBackground() ? buttonWidth : freeButtonWidth);
}

void TLKeyrailScrubber::updateScrubberInset() {
    const double margin = drawsBackground() ? scrubberMargin : freeScrubberMargin;
    // Without the play button the scrubber starts at the container's edge. With it, the gap is 3
    // on a background and 8 without one.
    _scrubberLeftConstraint->setConstant(showsInlinePlayButton() ? margin : 0);
}

/// The track follows the corners of the background when nothing stands between the two. The row detaches hidden
/// buttons too, so it tells of every change.
void TLKeyrailScrubber::updateRoundedCorners(const Views& leavingViews) {
    // Views about to be detached are not yet in the row's list, which is why
    // stackViewWillDetachViews passes them in. After a reattachment the list is already right, and
    // nothing is passed.
    const Views detachedViews = _controlsRow->detachedViews();
    // True when both optional buttons are gone or going. If picture in picture is already detached
    // and the subtitle button is now leaving, each is found in one of the lists and the corners
    // become round, given a background. If one button stays, its count is 0 and the corners are
    // square.
    const bool isScrubberLast = std::ranges::all_of(_optionalButtons, [&](const auto& button) {
        return std::ranges::count(detachedViews, button) + std::ranges::count(leavingViews, button) > 0;
    });
    scrubberController().setHasRoundedCorners(isScrubberLast && drawsBackground());
}
