#pragma once

#include "platform/toolkit/PNEvent.h"

#include <map>
#include <optional>

class PNPressGestureRecognizer;

/// Sorts the fingers of a touch event as it enters the queue. Those on a view that accepts touches stay in the
/// event, the first of the others becomes the mouse, and the gesture recognizers under any of them follow it.
class Touchscreen {
public:
    static Touchscreen& shared();
    static PNView* viewTakingTouchAt(const PNWindow& window, DWPoint point);

    /// Posts the mouse's events, takes its finger out of `event`, and answers whether any is left.
    /// The mouse events go to the same end of the queue as the touch.
    bool filter(PNEvent& event, bool atStart);

private:
    struct Finger {
        bool isForView = false;
        std::vector<std::weak_ptr<PNPressGestureRecognizer>> recognizers;
    };

    void land(const PNTouch& touch, const PNWindow& window);
    void actAsMouse(PNEvent event, const PNTouch& touch, bool atStart);

    std::map<std::int64_t, Finger> _fingers;
    std::optional<std::int64_t> _mouseFinger;
    std::weak_ptr<const PNWindow> _mouseWindow;
};
