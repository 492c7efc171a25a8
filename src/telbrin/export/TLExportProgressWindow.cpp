/*
 * Lays out the export window and can turn it from a progress display into a failure notice. The
 * status text and the button's action are left for the window's user to connect. showFailure cuts
 * those connections and points the button at dismiss, which detaches the window from its parent.
 */
#include "telbrin/export/TLExportProgressWindow.h"

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLExportProgressWindow::declareKeys(PNKeys<Self>& keys) {
    keys.action("dismiss:", &Self::dismiss);
}

TLExportProgressWindow::TLExportProgressWindow(std::shared_ptr<PNScreen> screen)
    : PNWindow({0, 0, 420, 88}, PNWindowStyleMask::Titled, std::move(screen)), _statusField(TLMakeView<PNTextField>()),
      _progressIndicator(TLMakeView<PNProgressIndicator>()),
      _cancelButton(PNButton::buttonWithTitle(TLLocalizedString("Cancel"))) {}

void TLExportProgressWindow::didConstruct() {
    Base::didConstruct();
    setTitle(TLLocalizedString("Export"));
    _statusField->setLineBreakMode(PNLineBreakMode::WordWrapping);
    _progressIndicator->setAccessibilityLabel(TLLocalizedString("export progress"));
    _cancelButton->setKeyEquivalent(PNEscapeCharacter);
    // Constraints derived from an autoresizing mask would conflict with the ones activated below.
    _cancelButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView()->setSubviews({_statusField, _progressIndicator, _cancelButton});

    const PNVisualFormat format({{"status", _statusField}, {"bar", _progressIndicator}, {"button", _cancelButton}});
    format.activate("H:|-[status(380)]-|");
    format.activate("H:|-[bar]-16-[button(>=80)]-|", PNLayoutFormatOptions::AlignAllCenterY);
    format.activate("V:|-[status]-[button]-|");
}

void TLExportProgressWindow::showFailure(std::string message, PNWindow& parent) {
    // A binding left in place could overwrite the message when the bound value next changes.
    _statusField->unbind(PNValueBinding);
    _statusField->setStringValue(std::move(message));
    _progressIndicator->setHidden(true);
    _cancelButton->setTitle(TLLocalizedString("Close"));
    _cancelButton->setTarget(this);
    _cancelButton->setAction("dismiss:");

    // The message can change the height, so layout comes before the frame is read. A 420 by 88
    // window over a parent centred at (700, 500) gets the origin (490, 456).
    layoutIfNeeded();
    setFrameOrigin(parent.frame().center() - DWPoint{frame().width() / 2, frame().height() / 2});
    parent.addChildWindow(PNRetain(this));
    if (isVisible())
        makeKeyAndOrderFront();
}

// Gives up the reference that the parent took in showFailure; without a parent nothing happens.
void TLExportProgressWindow::dismiss() {
    if (parentWindow())
        parentWindow()->removeChildWindow(*this);
}
