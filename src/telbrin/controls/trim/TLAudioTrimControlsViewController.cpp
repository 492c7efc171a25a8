/*
 * Builds the audio view's trim controls in place of the base's layout: a row with Cancel, the
 * transport buttons and Trim, and a trim view below it.
 */
#include "telbrin/controls/trim/TLAudioTrimControlsViewController.h"

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/playback/TLPlaybackControls.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLAudioTrimControlsViewController::loadView() {
    const auto cancelButton = makeCancelButton(*this);
    const auto trimButton = makeTrimButton(*this);
    const TLTransportControls transport(*this, 22);
    transport.row->addView(cancelButton, PNStackViewGravity::Leading);
    transport.row->addView(trimButton, PNStackViewGravity::Trailing);
    const auto trimView = makeTrimView(*this);

    const auto root = TLMakeView();
    root->setSubviews({transport.row, trimView});
    // In height the controls need the row plus 4 + 6 + 38 + 6 = 54 points at least, and 61 once
    // the middle gap gets its preferred 13.
    const PNVisualFormat format({{"playbackControlsContainerView", transport.row}, {"trimView", trimView}});
    // The fixed direction keeps the sides where they are in right-to-left languages too.
    format.activate("H:|-(12)-[playbackControlsContainerView]-(12)-|", PNLayoutFormatOptions::DirectionLeftToRight);
    format.activate("H:|-(11)-[trimView]-(11)-|", PNLayoutFormatOptions::DirectionLeftToRight);
    // At the audio view's natural height, it is the gap that gives way.
    format.activate("V:|-(4)-[playbackControlsContainerView]-(>=6,13@200)-[trimView(38)]-(>=6)-|");
    PNLayoutConstraint::activate({cancelButton->widthAnchor() == trimButton->widthAnchor()});

    // The base's loadView does not run here, so its trim view has to be handed over for trimView()
    // and the time popovers.
    setTrimView(trimView);
    // The loop goes from the trailing transport buttons through Trim, the trim view and Cancel to
    // the leading ones.
    setKeyViewLoop({transport.trailingButtons, {trimButton, trimView, cancelButton}, transport.leadingButtons});
    setView(root);
}
