#pragma once

#include "telbrin/strip/shared/TLStripRecordingViewController.h"

class PNImage;

/// The button for the sound of a screen recording. Where there is an external microphone it opens a list of them all;
/// otherwise it switches between the built-in microphone and no sound. Each getter is an observable key.
class TLStripMicrophoneButtonViewController : public TLStripRecordingViewController {
    PN_OBJECT(TLStripMicrophoneButtonViewController, TLStripRecordingViewController);

public:
    /// The built-in microphone and no sound have a glyph, and the others their title.
    bool showsImage() const;
    std::shared_ptr<PNImage> image() const;
    std::optional<std::string> title() const;
    double width() const { return showsImage() ? 72 : 144; }
    bool isEnabled() const { return !isRecording() && microphones().items.size() > 1; }
    bool hasChevron() const;

    void actionButton();

protected:
    explicit TLStripMicrophoneButtonViewController(const TLStripRecordingGeneration& generation)
        : _generation(generation) {}

    /// Asks the delegate to.
    virtual void presentPopover() = 0;
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    TLStripSources microphones() const { return _generation.audio.read(captureController().get()); }

    const TLStripRecordingGeneration& _generation;
};
