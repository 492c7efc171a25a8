/*
 * Passes a chosen source on to a weakly held delegate and pairs the start of device discovery with
 * one stop, whether the picker disappears or is destroyed first.
 */
#pragma once

#include "telbrin/strip/shared/TLStripSourcePickerViewController.h"

class TLKeyrailCaptureInputSourceSelectionViewController;

class TLKeyrailCaptureInputSourceSelectionViewControllerDelegate {
public:
    virtual void didSelectKeyrailCaptureInputSourceItem(TLKeyrailCaptureInputSourceSelectionViewController&,
                                                        const TLKeyrailSource&) {}

protected:
    ~TLKeyrailCaptureInputSourceSelectionViewControllerDelegate() = default;
};

/// The source picker of the Keyrail bar. While it shows, the model that it had on appearing looks for wireless
/// devices.
class TLKeyrailCaptureInputSourceSelectionViewController : public TLStripSourcePickerViewController {
    PN_OBJECT(TLKeyrailCaptureInputSourceSelectionViewController, TLStripSourcePickerViewController);

public:
    using Delegate = TLKeyrailCaptureInputSourceSelectionViewControllerDelegate;

    TLKeyrailCaptureInputSourceSelectionViewController() : Base(TLKeyrailRecordingGeneration()) {}
    ~TLKeyrailCaptureInputSourceSelectionViewController() override;

    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

protected:
    // True when the source is a Keyrail item, even with no delegate to hear of it; false for
    // another kind of source.
    bool didSelect(const TLStripSource& source) override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void stopDiscovery();

    std::weak_ptr<Delegate> _delegate;
    // Also set when there was no model on appearing, so a second appearing does not start
    // discovery with a later one.
    bool _isDiscovering = false;
    std::shared_ptr<TLKeyrailRecordingControlsControllingInternal> _discoveringModel;
};
