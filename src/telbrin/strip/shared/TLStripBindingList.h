#pragma once

#include "telbrin/utilities/TLBindingInfo.h"

/// Bindings that are kept on file, and are in force only while the list is active, which at first it is not. The list
/// owns the bound objects. Main thread.
class TLStripBindingList {
public:
    /// Binds at once if the list is active.
    void add(TLBindingInfo record);
    /// Ends and forgets every binding of that object.
    void remove(const PNObject& observer);
    void clear();

    /// Bindings are made in the order in which they were added, and ended in the opposite one.
    void setActive(bool isActive);

private:
    std::vector<TLBindingInfo> _records;
    bool _isActive = false;
};
