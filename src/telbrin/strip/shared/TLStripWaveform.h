#pragma once

#include "platform/graphics/PNColor.h"

#include <vector>

class TLStripTrackView;

/// What makes a track view an audio track view: it draws a bar in each slot, as high as its sample is against the
/// largest, and colours the bars left of the playhead. Main thread.
class TLStripWaveform {
public:
    static constexpr PNColor defaultWaveformColor() { return PNColor::colorWithWhite(93.0 / 255); }

    /// Of the bars left of the playhead; the others have the default.
    PNColor waveformColor() const { return _waveformColor; }
    void setWaveformColor(PNColor color);
    const std::vector<float>& amplitudeSamples() const { return _samples; }
    void setAmplitudeSamples(std::vector<float> samples);

protected:
    /// `view` is this object.
    explicit TLStripWaveform(TLStripTrackView& view) : _view(view) {}
    ~TLStripWaveform() = default;

    /// There are no bars unless there are as many samples as the view needs.
    bool showsWaveform() const;
    void updateBars();
    void updateBarColors();

private:
    TLStripTrackView& _view;
    PNColor _waveformColor = defaultWaveformColor();
    std::vector<float> _samples;
};
