#pragma once

#include "telbrin/utilities/TLBindingInfo.h"

/// How a list's bindings end, which the two generations of the strip do differently.
enum class TLStripUnbinding {
    /// From the last to the first, clearing a flagged value whenever its binding ends.
    Reversed,
    /// From the first to the last, clearing flagged values only when the whole list goes out of force.
    InOrder,
};

/// Bindings that are kept on file, and are in force only while the list is active, which at first it is not. The list
/// owns the bound objects. Main thread.
class TLStripBindingList {
public:
    explicit TLStripBindingList(TLStripUnbinding unbinding = TLStripUnbinding::Reversed) : _unbinding(unbinding) {}

    /// Binds at once if the list is active.
    void add(TLBindingInfo record);
    /// Ends and forgets every binding of that object.
    void remove(const PNObject& observer);
    void clear();

    /// Bindings are made in the order in which they were added, and ended as `TLStripUnbinding` says.
    void setActive(bool isActive);

private:
    /// Over a copy, since a bound value may run code that edits the list.
    void unbindAll(bool isLeaving) const;

    const TLStripUnbinding _unbinding;
    std::vector<TLBindingInfo> _records;
    bool _isActive = false;
};
