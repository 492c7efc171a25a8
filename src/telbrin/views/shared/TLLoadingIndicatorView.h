#pragma once

#include "telbrin/views/shared/TLIndicatorView.h"

class PNProgressIndicator;

/// A wheel that turns from the time the view is unhidden until it is hidden again.
class TLLoadingIndicatorView final : public TLIndicatorView {
    PN_OBJECT(TLLoadingIndicatorView, TLIndicatorView);

public:
    void setHidden(bool hidden) override;

protected:
    void didConstruct() override;

private:
    std::shared_ptr<PNProgressIndicator> _progressIndicator;
};
