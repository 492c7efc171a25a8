#include "telbrin/controls/widgets/TLVolumeButton.h"

#include "platform/graphics/DWContext.h"
#include "platform/graphics/PNImage.h"
#include "platform/graphics/PNImageNames.h"
#include "platform/toolkit/PNVisualEffectView.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/controls/PNSlider.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/container/TLControlsViewController.h"
#include "telbrin/controls/widgets/TLScrollSliderView.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLUpdateBinding.h"
#include "telbrin/utilities/TLViewAdditions.h"

using enum PNTrackingAreaOptions;

namespace {

/// The part of the pop-up above the button. The rest of its window is clear, and covers the button.
constexpr DWSize panelSize{22, 76};

/// Closes the pop-up when the pointer leaves it and the button together, and lets the button under it be clicked.
class TLVolumeButtonContentView final : public PNView {
    PN_OBJECT(TLVolumeButtonContentView, PNView);

public:
    explicit TLVolumeButtonContentView(std::weak_ptr<TLVolumeButton> button) : _volumeButton(std::move(button)) {}

    void mouseExited(const PNEvent&) override {
        if (const auto button = _volumeButton.lock())
            button->hideVolumeSlider();
    }

    void mouseUp(const PNEvent& event) override {
        const auto button = _volumeButton.lock();
        if (button && button->bounds().contains(event.locationInView(*button)))
            button->performClick();
    }

protected:
    void didConstruct() override {
        Base::didConstruct();
        addTrackingArea({.options = MouseEnteredAndExited | ActiveInActiveApp | InVisibleRect, .owner = PNWeak(this)});
    }

private:
    std::weak_ptr<TLVolumeButton> _volumeButton;
};

/// Rounded at the top, and square where it meets the bar.
std::shared_ptr<PNImage> makePanelMask() {
    return PNImage::imageWithSize(panelSize, false, [](DWContext& context, const DWRect& bounds) {
        context.fillPath(DWPath::roundedRect(bounds.insetBy({.bottom = -4}), 4), PNColor::blackColor());
    });
}

} // namespace

void TLVolumeButton::declareKeys(PNKeys<Self>& keys) {
    keys.add("volume", &Self::volume, &Self::setVolume);
    keys.action("volumeSliderChanged:", &Self::volumeSliderChanged);
}

void TLVolumeButton::didConstruct() {
    Base::didConstruct();
    addTrackingArea({.options = MouseEnteredAndExited | ActiveInKeyWindow | InVisibleRect, .owner = PNWeak(this)});
}

TLVolumeButton::~TLVolumeButton() {
    hideVolumeSlider();
}

void TLVolumeButton::setVolume(double volume) {
    if (assignIfChanged("volume", _volume, volume) && _volumeSlider)
        _volumeSlider->setDoubleValue(volume);
}

void TLVolumeButton::setEnabled(bool enabled) {
    Base::setEnabled(enabled);
    if (!enabled)
        hideVolumeSlider();
}

void TLVolumeButton::viewWillMoveToWindow(PNWindow* window) {
    hideVolumeSlider();
    Base::viewWillMoveToWindow(window);
}

void TLVolumeButton::viewDidHide() {
    hideVolumeSlider();
    Base::viewDidHide();
}

void TLVolumeButton::mouseEntered(const PNEvent&) {
    if (isEnabled() && window() && !_sliderWindow)
        showVolumeSlider();
}

// Usually it is the pop-up's window that has taken the pointer. A quick pointer is gone before that window shows.
void TLVolumeButton::mouseExited(const PNEvent&) {
    if (_sliderWindow && !_sliderWindow->frame().contains(PNEvent::mouseLocation()))
        hideVolumeSlider();
}

void TLVolumeButton::showVolumeSlider() {
    const DWRect button = convertRectToScreen(bounds());
    const DWRect frame(button.midX() - panelSize.width / 2, button.minY() + 1, panelSize.width,
                       button.height() + panelSize.height);
    _sliderWindow = PNMake<PNWindow>(frame, PNWindowStyleMask::Borderless, window()->screen());
    _sliderWindow->setOpaque(false);
    _sliderWindow->setContentView(makeSliderContentView());
    window()->addChildWindow(_sliderWindow);
    if (const auto controls = _controls.lock())
        controls->showControlsForAuxiliaryControl();
}

std::shared_ptr<PNView> TLVolumeButton::makeSliderContentView() {
    _volumeSlider = TLMakeView<PNSlider>(DWRect(0, 0, 10, 100));
    _volumeSlider->setAccessibilityLabel(TLLocalizedString("volume"));
    _volumeSlider->setControlSize(PNControlSize::Small);
    _volumeSlider->setDoubleValue(_volume);
    _volumeSlider->setTarget(this);
    _volumeSlider->setAction("volumeSliderChanged:");

    const auto scrollView = TLMakeView<TLScrollSliderView>();
    scrollView->addSubview(_volumeSlider);
    scrollView->setSlider(_volumeSlider);

    const auto panel = TLMakeView<PNVisualEffectView>();
    panel->setAppearance(PNAppearance::named(PNAppearanceNameVibrantDark));
    panel->setBlendingMode(PNVisualEffectBlendingMode::BehindWindow);
    panel->setMaskImage(makePanelMask());
    panel->addSubview(scrollView);

    auto content = PNMake<TLVolumeButtonContentView>(PNWeak(this));
    content->addSubview(panel);

    const PNVisualFormat format(
        {{"visualEffectView", panel}, {"scrollSlideView", scrollView}, {"volumeSlider", _volumeSlider}},
        {{"volumeButtonHeight", bounds().height()}});
    format.activate("H:|[visualEffectView]|");
    format.activate("V:|[visualEffectView]-(volumeButtonHeight)-|");
    format.activate("V:|[scrollSlideView]|");
    format.activate("H:|[volumeSlider]|");
    format.activate("V:|-(10)-[volumeSlider]-(2)-|");
    PNLayoutConstraint::activate({scrollView->centerXAnchor() == panel->centerXAnchor()});
    return content;
}

void TLVolumeButton::hideVolumeSlider() {
    const auto sliderWindow = std::exchange(_sliderWindow, nullptr);
    if (!sliderWindow)
        return;
    _volumeSlider.reset();
    if (PNWindow* parent = sliderWindow->parentWindow())
        parent->removeChildWindow(*sliderWindow);
    if (const auto controls = _controls.lock())
        controls->hideControlsForAuxiliaryControl();
}

void TLVolumeButton::volumeSliderChanged() {
    if (!_volumeSlider)
        return;
    _volume = _volumeSlider->doubleValue();
    TLUpdateBinding(*this, "volume");
}

PNValue TLVolumeImageValueTransformer::transformedValue(const PNValue& value) {
    constexpr std::pair<double, std::string_view> glyphsAbove[] = {
        {0.75, PNImageNameAudioOutputVolumeHighTemplate},
        {0.5, PNImageNameAudioOutputVolumeMedTemplate},
        {0.25, PNImageNameAudioOutputVolumeLowTemplate},
        {0, PNImageNameAudioOutputVolumeOffTemplate},
    };
    for (const auto& [threshold, name] : glyphsAbove)
        if (value.as<double>() > threshold)
            return PNImage::imageNamed(name);
    return PNImage::imageNamed(PNImageNameAudioOutputMuteTemplate);
}
