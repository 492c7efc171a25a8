/*
 * Fits the shared source picker to the Keyband recording names and gives it a typed delegate. The
 * base calls `didSelect` with a general source, and the override narrows it before telling the
 * delegate.
 */
#pragma once

#include "telbrin/strip/shared/TLStripSourcePickerViewController.h"

class TLKeybandCaptureInputSourceSelectionViewController;

// Implementing the method is optional, and the protected destructor rules out deletion through
// this type.
class TLKeybandCaptureInputSourceSelectionViewControllerDelegate {
public:
    virtual void didSelectKeybandCaptureInputSourceItem(TLKeybandCaptureInputSourceSelectionViewController&,
                                                        const TLKeybandSource&) {}

protected:
    ~TLKeybandCaptureInputSourceSelectionViewControllerDelegate() = default;
};

/// The source picker of the Keyband bar.
class TLKeybandCaptureInputSourceSelectionViewController : public TLStripSourcePickerViewController {
    PN_OBJECT(TLKeybandCaptureInputSourceSelectionViewController, TLStripSourcePickerViewController);

public:
    using Delegate = TLKeybandCaptureInputSourceSelectionViewControllerDelegate;

    // `declareKeys` must use this same generation, or the base and the registered keys would go by
    // different names.
    TLKeybandCaptureInputSourceSelectionViewController() : Base(TLKeybandRecordingGeneration()) {}

    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

protected:
    bool didSelect(const TLStripSource& source) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    // Weak, so the picker does not keep its delegate alive; `delegate()` answers null once it has
    // gone.
    std::weak_ptr<Delegate> _delegate;
};
