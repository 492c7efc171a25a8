/*
 * Turns amplitude samples into one bar per slot of the view and colours the bars by the playhead.
 * New samples go through updateBars, which sizes the bars and then colours them; a new colour
 * needs only the second step. Each bar is a sublayer of its slot, made on first use.
 */
#include "telbrin/strip/shared/TLStripWaveform.h"

#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNNumbers.h"
#include "telbrin/strip/shared/TLStripTrackView.h"

namespace {

LMLayer& barOfSlot(LMLayer& slot) {
    if (slot.sublayers().empty()) {
        const auto bar = PNMake<LMLayer>();
        bar->setPosition(slot.bounds().center());
        slot.addSublayer(bar);
    }
    return *slot.sublayers().front();
}

} // namespace

void TLStripWaveform::setWaveformColor(PNColor color) {
    if (std::exchange(_waveformColor, color) != color)
        updateBarColors();
}

void TLStripWaveform::setAmplitudeSamples(std::vector<float> samples) {
    _samples = std::move(samples);
    updateBars();
}

bool TLStripWaveform::showsWaveform() const {
    return std::ssize(_samples) >= _view.numberOfPreviewsNeeded();
}

void TLStripWaveform::updateBars() {
    const LMLayer::Layers& slots = _view.previewLayers();
    // When no previews are needed, showsWaveform() is true even without samples, so emptiness is
    // tested too; the lookup below needs at least one.
    if (_samples.empty() || !showsWaveform()) {
        for (const auto& slot : slots)
            slot->setSublayers({});
        return;
    }

    float peak = 0;
    for (const float sample : _samples)
        peak = std::fmax(peak, sample);
    const DWSize size = _view.previewLayerSize();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Spreads the samples evenly over the slots: of 100 samples, slot 10 of 40 takes number
        // 100 * 10 / 40 = 25. As i is below the slot count, the index stays below the sample
        // count.
        const float sample = _samples[_samples.size() * i / slots.size()];
        // Silence has a peak of 0 and gives flat bars instead of a division by zero.
        const double level = peak > 0 ? PNClamp(sample / peak, 0, 1) : 0;
        barOfSlot(*slots[i]).setBounds({0, 0, size.width, level * size.height});
    }
    updateBarColors();
}

void TLStripWaveform::updateBarColors() {
    const LMLayer::Layers& slots = _view.previewLayers();
    // The knob's middle runs from the second slot to the last but one.
    const auto played =
        PNSaturate<std::int64_t>(static_cast<double>(std::ssize(slots) - 3) * _view.normalizedCurrentValue() + 2);
    const auto transaction = LMTransaction::withoutActions();
    // Of 43 slots, 40 * 0.5 + 2 = 22 count as played at 0.5; at 0 it is 2 and at 1 it is 42.
    for (std::int64_t i = 0; const auto& slot : slots) {
        const PNColor color = i++ < played ? _waveformColor : defaultWaveformColor();
        for (const auto& bar : slot->sublayers())
            bar->setBackgroundColor(color);
    }
}
