#pragma once

#include "platform/graphics/DWTextLayout.h"
#include "platform/toolkit/controls/PNCell.h"
#include "platform/toolkit/controls/PNControl.h"

class PNFormatter;
class PNTextField;

/// Adopted by a `PNFormatter` that also decides how its text looks in a `PNTextField`.
class PNAttributedFormatting {
public:
    virtual PNAttributedString attributedStringForObjectValue(const PNValue& value,
                                                              const PNTextAttributes& defaultAttributes) const = 0;

protected:
    ~PNAttributedFormatting() = default;
};

/// Measures and draws a `PNTextField`.
class PNTextFieldCell : public PNCell {
    PN_OBJECT(PNTextFieldCell, PNCell);

public:
    /// What the text is drawn with: the field's settings, unless overridden. Asked again whenever the field draws.
    virtual PNTextAttributes textAttributes() const;
    /// The text as it shows in a field of that width.
    const DWTextLayout& layoutForWidth(double width) const;

    DWSize cellSizeForBounds(const DWRect& bounds) const override;
    void drawWithFrame(DWContext& context, const DWRect& frame) const override;

private:
    const PNTextField& field() const;
    PNAttributedString attributedString() const;

    /// Shaping is what text costs, so the last results are kept: for any width, and for one that is too narrow.
    struct Cache {
        PNAttributedString text;
        DWTextLayout natural;
        double narrowWidth = 0;
        std::optional<DWTextLayout> narrow = {};
    };
    mutable std::optional<Cache> _cache;
};

/// A label: text that cannot be edited, without bezel, border or background, drawn from the top of the bounds.
///
/// It shows a value of any kind through its formatter. It keeps to one line unless the line break mode wraps; then
/// its natural height follows its width.
///
/// Key: "value". Main thread.
class PNTextField : public PNPassiveControl {
    PN_OBJECT(PNTextField, PNPassiveControl);

public:
    explicit PNTextField(const DWRect& frame = {});
    static std::shared_ptr<PNTextField> labelWithString(std::string string);

    /// Never null.
    std::shared_ptr<PNTextFieldCell> cell() const { return std::static_pointer_cast<PNTextFieldCell>(installedCell()); }
    void setCell(std::shared_ptr<PNTextFieldCell> cell) { installCell(std::move(cell)); }

    const PNValue& objectValue() const { return _objectValue; }
    void setObjectValue(PNValue value);
    void setDoubleValue(double value) { setObjectValue(value); }
    /// The text that shows: empty for null, a string as it is, anything else as the formatter writes it.
    const std::string& stringValue() const { return _string; }
    void setStringValue(std::string string) { setObjectValue(std::move(string)); }
    const std::shared_ptr<PNFormatter>& formatter() const { return _formatter; }
    void setFormatter(std::shared_ptr<PNFormatter> formatter);

    void setTextColor(PNColor color) { assignContent(_attributes.color, color); }
    PNTextAlignment alignment() const { return _attributes.alignment; }
    void setAlignment(PNTextAlignment alignment) { assignContent(_attributes.alignment, alignment); }
    /// Starts as `TruncatingTail`.
    PNLineBreakMode lineBreakMode() const { return _attributes.lineBreakMode; }
    void setLineBreakMode(PNLineBreakMode mode) { assignContent(_attributes.lineBreakMode, mode); }
    /// 0 for no limit. Where text is left over, the last line ends in an ellipsis.
    int maximumNumberOfLines() const { return _attributes.maximumNumberOfLines; }
    void setMaximumNumberOfLines(int count) { assignContent(_attributes.maximumNumberOfLines, count); }
    void setAllowsDefaultTighteningForTruncation(bool allows) { assignContent(_attributes.allowsTightening, allows); }

    bool isFlipped() const override { return true; }
    void setFrameSize(DWSize size) override;
    std::optional<double> firstBaselineOffsetFromTop() const override;
    double baselineOffsetFromBottom() const override;

    /// The text, unless a label has been set; the text is then the value.
    std::string accessibilityLabel() const override;
    PNValue accessibilityValue() const override { return _string; }

private:
    friend class PNTextFieldCell;

    static void declareKeys(PNKeys<Self>& keys);
    bool wraps() const;
    void updateString();

    PNValue _objectValue;
    std::string _string;
    std::shared_ptr<PNFormatter> _formatter;
    /// All but the font, which is the control's.
    PNTextAttributes _attributes = {.lineBreakMode = PNLineBreakMode::TruncatingTail};
    PNObservation _formatterObservation;
};
