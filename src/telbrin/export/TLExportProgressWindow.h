#pragma once

#include "platform/toolkit/PNWindow.h"

class PNButton;
class PNProgressIndicator;
class PNTextField;

/// The look of an export: a status line over a progress bar, and a button that Escape presses too. Main thread.
class TLExportProgressWindow : public PNWindow {
    PN_OBJECT(TLExportProgressWindow, PNWindow);

public:
    explicit TLExportProgressWindow(std::shared_ptr<PNScreen> screen);

    PNTextField& statusField() const { return *_statusField; }
    PNProgressIndicator& progressIndicator() const { return *_progressIndicator; }
    PNButton& cancelButton() const { return *_cancelButton; }

    /// Shows a message over `parent`, which owns the window from now on, and is not blocked by it. The button
    /// dismisses it.
    void showFailure(std::string message, PNWindow& parent);

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    void dismiss();

    std::shared_ptr<PNTextField> _statusField;
    std::shared_ptr<PNProgressIndicator> _progressIndicator;
    std::shared_ptr<PNButton> _cancelButton;
};
