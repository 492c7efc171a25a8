#pragma once

#include "telbrin/views/shared/TLIndicatorView.h"

/// Says that the content cannot be played.
class TLUnsupportedContentIndicatorView final : public TLIndicatorView {
    PN_OBJECT(TLUnsupportedContentIndicatorView, TLIndicatorView);

protected:
    void didConstruct() override;
};

/// Says that the content has sound and no picture.
class TLAudioOnlyIndicatorView final : public TLIndicatorView {
    PN_OBJECT(TLAudioOnlyIndicatorView, TLIndicatorView);

protected:
    void didConstruct() override;
};
