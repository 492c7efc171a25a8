/*
 * Opens a volume slider in a borderless child window when the pointer enters the button, and
 * closes it once the pointer has been off both for a moment. The button and the pop-up each report
 * hovering into a flag of their own, and a timer checks the two together. A set _sliderWindow
 * means open, and the ways of closing meet in hideVolumeSlider(), which pairs the call that holds
 * the controls on screen with the one that lets them go. Slider moves go out through the "volume"
 * binding, and changes from outside come in through setVolume().
 */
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

constexpr DWSize panelSize{22, 76};
/// The pointer leaves one window before it enters the other, and may cut a corner on its way.
constexpr double closingDelay = 0.15;

/// Tells when the pointer enters and leaves the pop-up.
class TLVolumeButtonContentView final : public PNView {
    PN_OBJECT(TLVolumeButtonContentView, PNView);

public:
    explicit TLVolumeButtonContentView(std::function<void(bool)> hoverDidChange)
        : _hoverDidChange(std::move(hoverDidChange)) {}

    void mouseEntered(const PNEvent&) override { _hoverDidChange(true); }
    void mouseExited(const PNEvent&) override { _hoverDidChange(false); }

protected:
    void didConstruct() override {
        Base::didConstruct();
        // The pop-up is a window of its own and need not be key, so it tracks while the app is
        // active, whereas the button tracks only in the key window.
        addTrackingArea({.options = MouseEnteredAndExited | ActiveInActiveApp | InVisibleRect, .owner = PNWeak(this)});
    }

private:
    std::function<void(bool)> _hoverDidChange;
};

/// Rounded at the top, and square where it meets the bar.
std::shared_ptr<PNImage> makePanelMask() {
    return PNImage::imageWithSize(panelSize, false, [](DWContext& context, const DWRect& bounds) {
        // The shape reaches 4 points below the image, 80 high instead of 76, so its lower rounded
        // corners are cut off and the bottom edge comes out straight.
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
    // Gives the controls their balancing hide call if the button goes away while the slider is
    // open.
    hideVolumeSlider();
}

void TLVolumeButton::setVolume(double volume) {
    // Must be read before the assignment below overwrites it.
    const bool wasMuted = _volume == 0;
    if (!assignIfChanged("volume", _volume, volume))
        return;
    if (_volumeSlider)
        _volumeSlider->setDoubleValue(volume);
    // The accessibility value is only muted or not, so going from 0.4 to 0.6 posts nothing, while
    // 0.4 to 0 does.
    if (wasMuted != (volume == 0))
        PNAccessibilityPostNotification(*this, PNAccessibilityNotification::ValueChanged);
}

void TLVolumeButton::setEnabled(bool enabled) {
    Base::setEnabled(enabled);
    if (!enabled)
        hideVolumeSlider();
}

void TLVolumeButton::viewWillMoveToWindow(PNWindow* window) {
    // The pop-up was placed over the old window and is its child, so it cannot come along.
    hideVolumeSlider();
    Base::viewWillMoveToWindow(window);
}

void TLVolumeButton::viewDidHide() {
    hideVolumeSlider();
    Base::viewDidHide();
}

void TLVolumeButton::mouseEntered(const PNEvent&) {
    // Noted even when nothing opens. If the slider is already open, the flag alone keeps a pending
    // timer from closing it.
    _isPointerOnButton = true;
    if (isEnabled() && window() && !_sliderWindow)
        showVolumeSlider();
}

void TLVolumeButton::mouseExited(const PNEvent&) {
    setHover(_isPointerOnButton, false);
}

// The field is one of the two hover flags. Entering only sets it; leaving also starts the timer,
// which looks at both flags when it fires. If the pointer leaves the button and reaches the pop-up
// 0.05 seconds later, the check at 0.15 finds it there and the slider stays open.
void TLVolumeButton::setHover(bool& field, bool isInside) {
    field = isInside;
    if (isInside || !_sliderWindow)
        return;
    _closingTimer = PNTimer::after(closingDelay, ifAlive([this] {
                                       if (!_isPointerOnButton && !_isPointerOnPopUp)
                                           hideVolumeSlider();
                                   }));
}

void TLVolumeButton::showVolumeSlider() {
    // The window also spans the button, clear there, so that the pointer can go up to the panel without leaving it.
    const DWRect button = convertRectToScreen(bounds());
    const double buttonHeight = bounds().height();
    // For a button 20 high at y = 100, the window runs from 101 to 197. Its lowest 20 points are
    // the clear part, and the panel fills the 76 from 121 up, one point above the button's top.
    const DWRect frame({button.midX() - panelSize.width / 2, button.minY() + 1},
                       {panelSize.width, buttonHeight + panelSize.height});
    _sliderWindow = PNMake<PNWindow>(frame, PNWindowStyleMask::Borderless, window()->screen());
    _sliderWindow->setOpaque(false);
    _sliderWindow->setBackgroundColor(PNColor::clearColor());
    _sliderWindow->setContentView(makeSliderContentView(buttonHeight));
    // As a child, the pop-up moves with the button's window and stays above it.
    window()->addChildWindow(_sliderWindow);
    if (const auto controls = _controls.lock())
        controls->showControlsForAuxiliaryControl();
}

std::shared_ptr<PNView> TLVolumeButton::makeSliderContentView(double buttonHeight) {
    _volumeSlider = TLMakeView<PNSlider>(DWRect(0, 0, 10, 100));
    _volumeSlider->setAccessibilityLabel(TLLocalizedString("volume"));
    _volumeSlider->setControlSize(PNControlSize::Small);
    // While closed there is no slider for setVolume() to update, so a new one starts from the
    // stored volume.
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

    auto content =
        PNMake<TLVolumeButtonContentView>(ifAlive([this](bool isInside) { setHover(_isPointerOnPopUp, isInside); }));
    panel->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(panel);

    const PNVisualFormat format(
        {{"visualEffectView", panel}, {"scrollSlideView", scrollView}, {"volumeSlider", _volumeSlider}},
        {{"volumeButtonHeight", buttonHeight}});
    format.activate("H:|[visualEffectView]|");
    // Leaves the strip over the button empty, which gives the panel the height its mask was drawn
    // for.
    format.activate("V:|[visualEffectView]-(volumeButtonHeight)-|");
    format.activate("V:|[scrollSlideView]|");
    format.activate("H:|[volumeSlider]|");
    // Of the panel's 76 points, 64 remain for the slider.
    format.activate("V:|-(10)-[volumeSlider]-(2)-|");
    PNLayoutConstraint::activate({scrollView->centerXAnchor() == panel->centerXAnchor()});
    return content;
}

void TLVolumeButton::hideVolumeSlider() {
    // Emptying the member first makes a second call return early, so the controls get one hide
    // call for each show call.
    const auto sliderWindow = std::exchange(_sliderWindow, nullptr);
    if (!sliderWindow)
        return;
    _volumeSlider.reset();
    _closingTimer.invalidate();
    // The window vanishes without a sure exit event. A flag left on would keep the next pop-up
    // from closing.
    _isPointerOnPopUp = false;
    if (PNWindow* parent = sliderWindow->parentWindow())
        parent->removeChildWindow(*sliderWindow);
    if (const auto controls = _controls.lock())
        controls->hideControlsForAuxiliaryControl();
}

void TLVolumeButton::volumeSliderChanged() {
    if (!_volumeSlider)
        return;
    // Stored directly, since setVolume() would set the slider that is being moved. The binding
    // then carries the value to the bound object.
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
    // The first threshold that is exceeded wins, so the table must stay in falling order. Exactly
    // 0.75 gives the Med glyph, 0.1 gives the Off glyph, and 0 falls through to the Mute one.
    for (const auto& [threshold, name] : glyphsAbove)
        if (value.as<double>() > threshold)
            return PNImage::imageNamed(name);
    return PNImage::imageNamed(PNImageNameAudioOutputMuteTemplate);
}
