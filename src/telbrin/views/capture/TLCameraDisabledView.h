#pragma once

#include "telbrin/views/shared/TLIndicatorView.h"

class PNTextField;

/// A crossed-out camera above a line of text that says why there is nothing to preview.
class TLCameraDisabledView final : public TLIndicatorView {
    PN_OBJECT(TLCameraDisabledView, TLIndicatorView);

public:
    const std::shared_ptr<PNTextField>& cameraDisabledReasonTextField() const { return _reasonTextField; }

protected:
    void didConstruct() override;

private:
    std::shared_ptr<PNTextField> _reasonTextField;
};
