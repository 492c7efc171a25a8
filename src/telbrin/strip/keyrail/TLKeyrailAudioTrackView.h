/*
 * Joins the shared waveform to a Keyrail track: the track asks for preview content and gets bars,
 * and a new current value recolours them.
 */
#pragma once

#include "platform/runtime/PNNumbers.h"
#include "telbrin/strip/keyrail/TLKeyrailTrackView.h"
#include "telbrin/strip/shared/TLStripWaveform.h"

/// A Keyrail track that shows a waveform.
class TLKeyrailAudioTrackView : public TLKeyrailTrackView, public TLStripWaveform {
    PN_OBJECT(TLKeyrailAudioTrackView, TLKeyrailTrackView);

public:
    // The qualified call goes past the override below, so no bars are recoloured during
    // construction.
    TLKeyrailAudioTrackView() : TLStripWaveform(static_cast<Base&>(*this)) { Base::setNormalizedCurrentValue(PNNaN); }

    DWSize previewLayerSize() const override { return barSlotSize; }
    bool allPreviewLayersHaveContent() const override { return showsWaveform(); }

    void setNormalizedCurrentValue(double value) override {
        Base::setNormalizedCurrentValue(value);
        updateBarColors();
    }

protected:
    void updatePreviewLayerContent() override { updateBars(); }
};
