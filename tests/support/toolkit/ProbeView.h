/*
 * Stands in for a real control in event tests. The handlers pass through note, which adds a short
 * name to the log and keeps the event itself, and the test then compares the names or looks into
 * lastEvent. The public fields are read when they are needed, so a test may change them after the
 * view is made.
 */
#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/toolkit/PNView.h"

/// A patch of colour that writes down the events it gets.
class ProbeView : public PNView {
    PN_OBJECT(ProbeView, PNView);

public:
    using Log = std::vector<std::string>;

    explicit ProbeView(const DWRect& frame = {}, PNColor color = {}) : PNView(frame), color(color) {}

    /// Makes one inside `superview`.
    static std::shared_ptr<ProbeView> in(PNView& superview, const DWRect& frame, PNColor color = {}) {
        auto view = PNMake<ProbeView>(frame, color);
        superview.addSubview(view);
        return view;
    }

    // Empties the log as it answers, so each check sees only what came since the last; a click
    // leaves {"down", "up"}.
    Log takeLog() { return std::exchange(log, {}); }

    bool isFlipped() const override { return flipped; }
    bool acceptsFirstResponder() const override { return acceptsFocus; }
    void drawRect(DWContext& context, const DWRect&) override { context.fillRect(bounds(), color); }

    void mouseDown(const PNEvent& event) override {
        // Noted first, so the callback already finds this event in log and lastEvent.
        note("down", event);
        if (onMouseDown)
            onMouseDown();
    }
    void mouseDragged(const PNEvent& event) override { note("dragged", event); }
    void mouseUp(const PNEvent& event) override { note("up", event); }
    void mouseEntered(const PNEvent& event) override { note("entered", event); }
    void mouseExited(const PNEvent& event) override { note("exited", event); }
    void scrollWheel(const PNEvent& event) override { note("scroll", event); }
    void touchesBeganWithEvent(const PNEvent& event) override { note("touch began", event); }
    void touchesEndedWithEvent(const PNEvent& event) override { note("touch ended", event); }
    void keyDown(const PNEvent& event) override {
        note("key", event);
        // Unlike the mouse events, a key is also passed on, so what the base class does with keys
        // still happens.
        Base::keyDown(event);
    }

    void trackPointer(PNTrackingAreaOptions activity = PNTrackingAreaOptions::ActiveAlways) {
        using enum PNTrackingAreaOptions;
        // The view is only held weakly here, so the area does not keep it alive.
        addTrackingArea({{}, MouseEnteredAndExited | InVisibleRect | activity, PNWeak(this)});
    }

    PNColor color;
    bool flipped = false;
    bool acceptsFocus = false;
    std::function<void()> onMouseDown;
    Log log;
    PNEvent lastEvent;

private:
    void note(const char* name, const PNEvent& event) {
        log.emplace_back(name);
        lastEvent = event;
    }
};
