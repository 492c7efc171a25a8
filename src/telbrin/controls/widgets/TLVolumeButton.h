#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/runtime/PNValueTransformer.h"
#include "platform/toolkit/controls/PNButton.h"

class PNSlider;
class TLControlsViewController;

/// A mute button that opens a volume slider above itself while the pointer is on either. The slider writes back
/// through the button's "volume" binding.
///
/// Key: "volume". Main thread.
class TLVolumeButton final : public PNButton {
    PN_OBJECT(TLVolumeButton, PNButton);

public:
    ~TLVolumeButton() override;

    double volume() const { return _volume; }
    void setVolume(double volume);

    /// The set that keeps the controls on screen while the slider is open.
    void setControlsViewController(std::weak_ptr<TLControlsViewController> controls) {
        _controls = std::move(controls);
    }

    /// Null while it is closed.
    const std::shared_ptr<PNSlider>& volumeSlider() const { return _volumeSlider; }
    void hideVolumeSlider();

    void setEnabled(bool enabled) override;
    /// On while muted, as the button is a mute toggle to a screen reader.
    PNValue accessibilityValue() const override { return _volume == 0; }
    void mouseEntered(const PNEvent& event) override;
    void mouseExited(const PNEvent& event) override;

protected:
    void didConstruct() override;
    void viewWillMoveToWindow(PNWindow* window) override;
    void viewDidHide() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void setHover(bool& field, bool isInside);
    void showVolumeSlider();
    std::shared_ptr<PNView> makeSliderContentView(double buttonHeight);
    void volumeSliderChanged();

    double _volume = 0;
    std::weak_ptr<TLControlsViewController> _controls;
    std::shared_ptr<PNWindow> _sliderWindow;
    std::shared_ptr<PNSlider> _volumeSlider;
    bool _isPointerOnButton = false;
    bool _isPointerOnPopUp = false;
    PNTimer _closingTimer;
};

/// From a volume to the speaker glyph that shows it.
class TLVolumeImageValueTransformer final : public PNValueTransformer {
    PN_OBJECT(TLVolumeImageValueTransformer, PNValueTransformer);

public:
    PNValue transformedValue(const PNValue& value) override;
};
