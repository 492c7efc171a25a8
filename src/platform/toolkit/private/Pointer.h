#pragma once

#include "platform/toolkit/PNEvent.h"
#include "platform/toolkit/private/ToolTip.h"

/// Where the pointer is among the application's windows, and what follows from that: which window gets a mouse
/// event, which tracking areas are entered and left, and which tool tip shows.
///
/// The desktop only says which *family* (a window with its children) the pointer is over. Within the family it goes by
/// frames, so that the clear parts of a child window behave alike on every desktop: they track, and let clicks through.
class Pointer {
public:
    static Pointer& shared();

    DWPoint location() const { return _location; }
    /// Takes note of an event as it leaves the queue, whoever is going to handle it.
    void follow(const PNEvent& event);
    PNWindow* windowForEvent(const PNEvent& event);
    void didSendEvent(const PNEvent& event);
    /// Views have changed under the pointer: the tracking areas are checked in a later pass.
    void setNeedsTracking();

private:
    struct Entry {
        std::weak_ptr<PNView> view;
        std::shared_ptr<const PNTrackingArea> area;
    };

    PNWindow* hoveredWindow() const;
    void collectAreas(PNView& view, DWPoint point, std::vector<Entry>& entries) const;
    void track(bool didMove);
    void notify(const Entry& entry, PNEventType type);

    /// Far from every window until the first event.
    DWPoint _location{-1e6, -1e6};
    PNEventModifierFlags _modifierFlags = PNEventModifierFlags::None;
    /// The top of the family that the pointer is over.
    std::weak_ptr<PNWindow> _family;
    std::weak_ptr<PNWindow> _pressedWindow;
    bool _isButtonDown = false;
    bool _isTrackingScheduled = false;
    std::vector<Entry> _entered;
    ToolTip _toolTip;
};
