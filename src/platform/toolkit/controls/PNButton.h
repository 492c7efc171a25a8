#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/controls/PNButtonCell.h"
#include "platform/toolkit/controls/PNControl.h"
#include "platform/toolkit/controls/PNControlStateValue.h"

class PNImage;

enum class PNButtonType {
    MomentaryLight = 0,
    /// Each click flips the state, and the bezel is lit while it is on.
    PushOnPushOff = 1,
    /// Each click flips the state, and the alternate image shows while it is on.
    Toggle = 2,
    /// As `PushOnPushOff`.
    OnOff = 6,
    MomentaryPushIn = 7,
    /// Sends its action whenever the depth of the press changes; see `PNButton::integerValue`.
    MultiLevelAccelerator = 9,
};

enum class PNBezelStyle { Rounded = 1, RegularSquare = 2 };

enum class PNCellImagePosition { ImageOnly = 1, ImageLeading = 7 };

/// A button with a title, an image or both. It starts as a bordered, rounded, momentary one without either.
///
/// It acts when a press ends inside it, on Space while it has the focus, and on its key equivalent. Template images
/// take the colour of the title. An image too large for the button shrinks.
///
/// Keys: "value" (the state), "title", "image", "showsDisclosureChevron". Main thread.
class PNButton : public PNControl {
    PN_OBJECT(PNButton, PNControl);

public:
    explicit PNButton(const DWRect& frame = {});

    /// A button, of this class or a subclass, that keeps to its natural width.
    template <class Button = PNButton>
    static std::shared_ptr<Button> buttonWithTitle(std::string title, PNObject* target = nullptr,
                                                   std::string action = {}) {
        auto button = PNMake<Button>();
        button->setUp(std::move(title), nullptr, target, std::move(action));
        return button;
    }

    template <class Button = PNButton>
    static std::shared_ptr<Button> buttonWithImage(std::shared_ptr<PNImage> image, PNObject* target = nullptr,
                                                   std::string action = {}) {
        auto button = PNMake<Button>();
        button->setUp({}, std::move(image), target, std::move(action));
        return button;
    }

    /// Never null.
    std::shared_ptr<PNButtonCell> cell() const { return std::static_pointer_cast<PNButtonCell>(installedCell()); }
    /// A subclass with a cell of its own sets it in its constructor.
    void setCell(std::shared_ptr<PNButtonCell> cell) { installCell(std::move(cell)); }

    // Behaviour

    PNButtonType buttonType() const { return _type; }
    void setButtonType(PNButtonType type) { assignContent(_type, type); }
    PNControlStateValue state() const { return _state; }
    void setState(PNControlStateValue state);
    bool isOn() const { return _state == PNControlStateValue::On; }
    /// Whether the button is being held down.
    bool isHighlighted() const { return _highlighted; }
    /// The state; of an accelerator the depth of the press, which is 0 when released, 1 for a mouse or a light
    /// touch, and up to the highest level that `setMaxAcceleratorLevel` allows for a stylus.
    int integerValue() const;
    /// Gives an accelerator a depth to report until its next press.
    void setIntegerValue(int value);
    /// From 1 to 5. Starts as 5.
    void setMaxAcceleratorLevel(int level);
    /// With `LeftMouseDown` the button acts as the press begins, as one that opens a menu does.
    void sendActionOn(PNEventMask mask) { _actsOnMouseDown = PNHasAny(mask, PNEventMask::LeftMouseDown); }
    /// A key that presses the button from anywhere in its window; 0 for none. Return makes it the default button.
    char32_t keyEquivalent() const { return _keyEquivalent; }
    void setKeyEquivalent(char32_t key) { assignContent(_keyEquivalent, key); }
    /// Acts as if clicked, unless disabled. An accelerator sends its action once, at depth 0.
    void performClick();

    // Contents

    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    /// The look of a title that was given with one.
    const std::optional<PNTextAttributes>& titleAttributes() const { return _titleAttributes; }
    void setAttributedTitle(PNAttributedString title);
    const std::shared_ptr<PNImage>& image() const { return _image; }
    void setImage(std::shared_ptr<PNImage> image);
    const std::shared_ptr<PNImage>& alternateImage() const { return _alternateImage; }
    void setAlternateImage(std::shared_ptr<PNImage> image) { assignContent(_alternateImage, std::move(image)); }
    /// The one of the two that shows now.
    const std::shared_ptr<PNImage>& currentImage() const;
    /// Starts as `ImageLeading`. The image keeps next to the title, and the two are centred together.
    PNCellImagePosition imagePosition() const { return _imagePosition; }
    void setImagePosition(PNCellImagePosition position) { assignContent(_imagePosition, position); }
    /// A mark at the trailing edge which says that the button opens something.
    bool showsDisclosureChevron() const { return _showsDisclosureChevron; }
    void setShowsDisclosureChevron(bool shows);

    // The bezel

    bool isBordered() const { return _bordered; }
    void setBordered(bool bordered) { assignContent(_bordered, bordered); }
    PNBezelStyle bezelStyle() const { return _bezelStyle; }
    void setBezelStyle(PNBezelStyle style) { assignContent(_bezelStyle, style); }
    const std::optional<PNColor>& bezelColor() const { return _bezelColor; }
    void setBezelColor(std::optional<PNColor> color) { assignContent(_bezelColor, color); }

    bool isFlipped() const override { return true; }
    std::optional<double> firstBaselineOffsetFromTop() const override;
    double baselineOffsetFromBottom() const override;
    bool performKeyEquivalent(const PNEvent& event) override;
    void keyDown(const PNEvent& event) override;
    void keyUp(const PNEvent& event) override;
    void pressureChangeWithEvent(const PNEvent& event) override;

    /// Without a label of its own: the title, or else the image's description.
    std::string accessibilityLabel() const override;
    /// Whether it is on, for a button that has a state.
    PNValue accessibilityValue() const override;
    bool accessibilityPerformPress() override;

protected:
    bool startTracking(const PNEvent& event) override;
    void continueTracking(const PNEvent& event) override;
    void stopTracking(const PNEvent* event) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void setUp(std::string title, std::shared_ptr<PNImage> image, PNObject* target, std::string action);
    bool hasState() const;
    bool isAccelerator() const { return _type == PNButtonType::MultiLevelAccelerator; }
    bool isPressKey(const PNEvent& event) const;
    void setHighlighted(bool highlighted);
    void setAcceleratorLevel(int level);
    void act();
    void repeatAfter(double delay);

    PNButtonType _type = PNButtonType::MomentaryPushIn;
    PNControlStateValue _state = PNControlStateValue::Off;
    int _acceleratorLevel = 0;
    int _maxAcceleratorLevel = 5;
    char32_t _keyEquivalent = 0;
    bool _actsOnMouseDown = false;
    bool _highlighted = false;
    /// The press that is going on has sent the action already, so that its end does not.
    bool _hasRepeated = false;
    PNTimer _repeatTimer;

    std::string _title;
    std::optional<PNTextAttributes> _titleAttributes;
    std::shared_ptr<PNImage> _image;
    std::shared_ptr<PNImage> _alternateImage;
    PNCellImagePosition _imagePosition = PNCellImagePosition::ImageLeading;
    bool _showsDisclosureChevron = false;
    bool _bordered = true;
    PNBezelStyle _bezelStyle = PNBezelStyle::Rounded;
    std::optional<PNColor> _bezelColor;
};
