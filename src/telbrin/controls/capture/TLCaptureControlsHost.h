#pragma once

#include "telbrin/utilities/TLMargin.h"

/// The view that a capture control set is attached to. The object behind it is a `PNObject` with an observable key
/// for each getter. Main thread.
class TLCaptureControlsHost {
public:
    virtual bool showsControlsPane() const = 0;
    virtual TLMargin floatingCaptureControlsMargin() const = 0;

    /// The controls stay on screen between these two calls.
    virtual void showControlsForAuxiliaryControl() = 0;
    virtual void hideControlsForAuxiliaryControl() = 0;

protected:
    ~TLCaptureControlsHost() = default;
};
