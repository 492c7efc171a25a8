#pragma once

#include "telbrin/strip/shared/TLStripSlider.h"

class TLKeyrailScrubberInternal;

class TLKeyrailScrubberDelegateInternal {
public:
    virtual ~TLKeyrailScrubberDelegateInternal() = default;

    /// False refuses the touch.
    virtual bool keyrailScrubberWillStartTracking(TLKeyrailScrubberInternal&) { return true; }
    virtual void keyrailScrubberDidStopTracking(TLKeyrailScrubberInternal&) {}
    /// What the knob is to show for a value that a touch sets. May be null.
    virtual std::shared_ptr<TLThumbnail> keyrailScrubberThumbnailForTime(TLKeyrailScrubberInternal&, double /*time*/) {
        return nullptr;
    }
};

/// The Keyrail slider. It asks its delegate for the knob's thumbnail.
class TLKeyrailScrubberInternal : public TLStripSlider {
    PN_OBJECT(TLKeyrailScrubberInternal, TLStripSlider);

public:
    explicit TLKeyrailScrubberInternal(const DWRect& frame = {});

    std::shared_ptr<TLKeyrailScrubberDelegateInternal> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLKeyrailScrubberDelegateInternal> delegate) { _delegate = std::move(delegate); }

private:
    bool willStartTracking() override;
    void didStopTracking() override;
    void updateKnobThumbnail(double position, double value) override;
    std::shared_ptr<TLTimeFormatter> makeShadowTimeFormatter() const override;

    std::weak_ptr<TLKeyrailScrubberDelegateInternal> _delegate;
};
