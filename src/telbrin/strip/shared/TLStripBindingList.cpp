#include "telbrin/strip/shared/TLStripBindingList.h"

#include <algorithm>

namespace {

void bind(const TLBindingInfo& record) {
    if (const auto observable = record.observable.lock())
        record.observer->bind(record.binding, *observable, record.keyPath, record.options);
}

void unbind(const TLBindingInfo& record) {
    record.observer->unbind(record.binding);
    if (record.setToNilWhenUnbinding)
        record.observer->setValueForKeyPath({}, record.binding);
}

} // namespace

// A bound value may run code that edits the list, so each walk is over a copy.

void TLStripBindingList::add(TLBindingInfo record) {
    _records.push_back(record);
    if (_isActive)
        bind(record);
}

void TLStripBindingList::remove(const PNObject& observer) {
    const auto records = _records;
    const auto isOfObserver = [&](const TLBindingInfo& record) { return record.observer.get() == &observer; };
    std::erase_if(_records, isOfObserver);
    for (const TLBindingInfo& record : records)
        if (_isActive && isOfObserver(record))
            unbind(record);
}

void TLStripBindingList::clear() {
    setActive(false);
    _records.clear();
}

void TLStripBindingList::setActive(bool isActive) {
    if (std::exchange(_isActive, isActive) == isActive)
        return;
    const auto records = _records;
    if (isActive)
        std::for_each(records.begin(), records.end(), bind);
    else
        std::for_each(records.rbegin(), records.rend(), unbind);
}
