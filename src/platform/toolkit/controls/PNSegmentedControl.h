#pragma once

#include "platform/toolkit/controls/PNControl.h"

class PNButton;

/// A row of choices of which one is selected. Clicking a segment selects it and sends the action, also when it was
/// selected already. To the keyboard and to screen readers each segment is a button. Main thread.
class PNSegmentedControl : public PNControl {
    PN_OBJECT(PNSegmentedControl, PNControl);

public:
    static constexpr int noSegment = -1;

    explicit PNSegmentedControl(std::vector<std::string> labels);
    static std::shared_ptr<PNSegmentedControl> segmentedControlWithLabels(std::vector<std::string> labels,
                                                                          PNObject* target, std::string action);

    int segmentCount() const { return static_cast<int>(_segments.size()); }
    int selectedSegment() const { return _selectedSegment; }
    /// Anything but the number of a segment selects none.
    void setSelectedSegment(int segment);

    // A segment that does not exist raises `PNRangeException`.

    void setLabel(std::string label, int segment);
    void setEnabledForSegment(bool enabled, int segment);
    /// 0 for the width of the label. Segments share the control's width in proportion to theirs.
    void setWidth(double width, int segment);

    void setEnabled(bool enabled) override;
    bool acceptsFirstResponder() const override { return false; }
    DWSize intrinsicContentSize() const override;
    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

protected:
    void didConstruct() override;
    void layout() override;
    void contentDidChange() override;

private:
    struct Segment {
        double naturalWidth() const;

        std::shared_ptr<PNButton> button;
        double width = 0;
        bool isEnabled = true;
    };

    static void declareKeys(PNKeys<Self>& keys);
    const Segment& at(int segment) const;
    Segment& at(int segment);
    double totalWidth() const;
    void segmentPressed(PNObject* sender);

    std::vector<Segment> _segments;
    int _selectedSegment = noSegment;
};
