#pragma once

class TLTrimControlsViewController;

class TLTrimControlsViewControllerDelegate {
public:
    /// The playback controller's `minTime` and `maxTime` hold the selection.
    virtual void trimControlsViewControllerDidTrim(TLTrimControlsViewController&) {}
    /// They are what they were before.
    virtual void trimControlsViewControllerDidCancel(TLTrimControlsViewController&) {}

protected:
    ~TLTrimControlsViewControllerDelegate() = default;
};
