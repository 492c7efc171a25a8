#pragma once

#include "telbrin/previews/TLThumbnail.h"
#include "telbrin/strip/shared/TLStripSlider.h"

class TLKeybandScrubberInternal;

class TLKeybandScrubberDelegateInternal {
public:
    virtual ~TLKeybandScrubberDelegateInternal() = default;

    /// False refuses the touch.
    virtual bool willStartTrackingForKeybandScrubber(TLKeybandScrubberInternal&) { return true; }
    virtual void didStopTrackingForKeybandScrubber(TLKeybandScrubberInternal&) {}
};

/// The Keyband slider. It picks the knob's thumbnail from a list of its own, as long as its track shows thumbnails.
class TLKeybandScrubberInternal : public TLStripSlider {
    PN_OBJECT(TLKeybandScrubberInternal, TLStripSlider);

public:
    explicit TLKeybandScrubberInternal(const DWRect& frame = {});

    std::shared_ptr<TLKeybandScrubberDelegateInternal> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLKeybandScrubberDelegateInternal> delegate) { _delegate = std::move(delegate); }
    /// Spread evenly over the range, in order.
    const TLThumbnails& thumbnails() const { return _thumbnails; }
    void setThumbnails(TLThumbnails thumbnails);

private:
    bool willStartTracking() override;
    void didStopTracking() override;
    void updateKnobThumbnail(double position, double value) override;
    std::shared_ptr<TLTimeFormatter> makeShadowTimeFormatter() const override;

    std::shared_ptr<TLThumbnail> knobThumbnailAt(double position) const;

    std::weak_ptr<TLKeybandScrubberDelegateInternal> _delegate;
    TLThumbnails _thumbnails;
};
