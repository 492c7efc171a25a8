/*
 * Provides what the layout tests share: readable failure output for rectangles and sizes, a view
 * with adjustable measures, and a fixture with a bare root view. The fixture diverts the log while
 * a test runs and collects the messages of the "Layout" category. A test that expects such a
 * report must fetch it with `takeReports`, or the fixture's destructor fails the test.
 */
#pragma once

#include "platform/runtime/PNLog.h"
#include "platform/toolkit/PNView.h"

#include <gmock/gmock.h>

inline void PrintTo(const DWRect& rect, std::ostream* stream) {
    *stream << rect.description();
}

inline void PrintTo(const DWSize& size, std::ostream* stream) {
    *stream << size.description();
}

/// A view that is placed by constraints, with whatever measures a test gives it.
class Box : public PNView {
    PN_OBJECT(Box, PNView);

public:
    explicit Box(double width = PNViewNoInstrinsicMetric, double height = PNViewNoInstrinsicMetric)
        : size{width, height} {
        setTranslatesAutoresizingMaskIntoConstraints(false);
    }

    // The overrides read plain fields. Assigning to one does not by itself tell the layout that a
    // measure has changed.
    DWSize intrinsicContentSize() const override { return size; }
    PNEdgeInsets alignmentRectInsets() const override { return insets; }
    double baselineOffsetFromBottom() const override { return baseline; }
    bool isFlipped() const override { return flipped; }

    void setFrameSize(DWSize newSize) override {
        // Counts calls, including those that set the size it already has.
        ++resizeCount;
        Base::setFrameSize(newSize);
    }

    DWSize size;
    PNEdgeInsets insets;
    double baseline = 0;
    bool flipped = false;
    int resizeCount = 0;
};

/// A root view of 200 by 100, out of any window. A test fails if it leaves a layout report unread.
class LayoutFixture : public testing::Test {
protected:
    LayoutFixture()
        : _formerSink(PNLog::setSink([this](const PNLogEntry& entry) {
              if (entry.category == "Layout")
                  _reports.push_back(entry.message);
          })) {}

    ~LayoutFixture() override {
        // The sink holds `this`, so it must be replaced before the fixture's members go.
        PNLog::setSink(_formerSink);
        EXPECT_THAT(_reports, testing::IsEmpty());
    }

    static std::shared_ptr<Box> addBox(PNView& superview, double width = PNViewNoInstrinsicMetric,
                                       double height = PNViewNoInstrinsicMetric) {
        auto box = PNMake<Box>(width, height);
        superview.addSubview(box);
        return box;
    }

    static DWRect frameOf(const std::shared_ptr<PNView>& view) {
        // Changed constraints reach the frame in a layout pass, so one is run before reading.
        view->layoutSubtreeIfNeeded();
        return view->frame();
    }

    // Empties the list as well, so reports that were taken no longer fail the test.
    std::vector<std::string> takeReports() { return std::exchange(_reports, {}); }

    std::shared_ptr<PNView> root = PNMake<PNView>(DWRect(0, 0, 200, 100));

private:
    std::vector<std::string> _reports;
    PNLog::Sink _formerSink;
};
