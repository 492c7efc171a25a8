/*
 * Joins a Keyband track to the shared waveform, so that a new preview updates the bars and a new
 * current value recolours them.
 */
#pragma once

#include "platform/runtime/PNNumbers.h"
#include "telbrin/strip/keyband/TLKeybandTrackView.h"
#include "telbrin/strip/shared/TLStripWaveform.h"

/// A Keyband track that shows a waveform.
class TLKeybandAudioTrackView : public TLKeybandTrackView, public TLStripWaveform {
    PN_OBJECT(TLKeybandAudioTrackView, TLKeybandTrackView);

public:
    // NaN stands for no current value yet. The call names `Base` to bypass the override below,
    // which would also recolour the bars.
    TLKeybandAudioTrackView() : TLStripWaveform(static_cast<Base&>(*this)) { Base::setNormalizedCurrentValue(PNNaN); }

    DWSize previewLayerSize() const override { return barSlotSize; }

    void setNormalizedCurrentValue(double value) override {
        Base::setNormalizedCurrentValue(value);
        updateBarColors();
    }

protected:
    void updatePreviewLayerContent() override { updateBars(); }
};
