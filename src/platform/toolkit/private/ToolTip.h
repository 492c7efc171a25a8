#pragma once

#include "platform/runtime/PNTimer.h"

class PNView;
class PNWindow;

/// Shows a view's tool tip once the pointer has rested on it.
class ToolTip {
public:
    /// Null when the pointer is over no view.
    void pointerIsOver(PNView* view, bool didMove);
    /// Until the pointer has left the view and come back.
    void dismiss();

private:
    void show();

    std::weak_ptr<PNView> _view;
    /// Owned by the view's window.
    std::weak_ptr<PNWindow> _window;
    PNTimer _restTimer;
};
