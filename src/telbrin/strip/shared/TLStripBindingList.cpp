/*
 * Keeps binding records on file and makes or ends the real bindings as the list is switched on and
 * off. Adding and removing touch the bound objects only while the list is active; otherwise just
 * the records change.
 */
#include "telbrin/strip/shared/TLStripBindingList.h"

#include <algorithm>

namespace {

void bind(const TLBindingInfo& record) {
    // If the observed object has gone, nothing is bound, but the record stays on file.
    if (const auto observable = record.observable.lock())
        record.observer->bind(record.binding, *observable, record.keyPath, record.options);
}

void unbind(const TLBindingInfo& record, bool clearsValue) {
    record.observer->unbind(record.binding);
    if (clearsValue && record.setToNilWhenUnbinding)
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
    // The copy also keeps the observer alive once its records are erased, so the reference stays
    // good through the unbinding.
    const auto records = _records;
    const auto isOfObserver = [&](const TLBindingInfo& record) { return record.observer.get() == &observer; };
    std::erase_if(_records, isOfObserver);
    for (const TLBindingInfo& record : records)
        if (_isActive && isOfObserver(record))
            unbind(record, _unbinding == TLStripUnbinding::Reversed);
}

void TLStripBindingList::clear() {
    // Passing false leaves flagged values alone in an InOrder list, whereas setActive(false)
    // clears them in both kinds.
    if (_isActive)
        unbindAll(false);
    _isActive = false;
    _records.clear();
}

void TLStripBindingList::setActive(bool isActive) {
    // The flag changes before any binding is made, so a record added by code that a binding runs
    // is bound by add() and not a second time by the loop, whose copy lacks it.
    if (std::exchange(_isActive, isActive) == isActive)
        return;
    if (isActive) {
        const auto records = _records;
        std::for_each(records.begin(), records.end(), bind);
    } else {
        unbindAll(true);
    }
}

void TLStripBindingList::unbindAll(bool isLeaving) const {
    const auto records = _records;
    const bool clearsValues = isLeaving || _unbinding == TLStripUnbinding::Reversed;
    const auto end = [clearsValues](const TLBindingInfo& record) { unbind(record, clearsValues); };
    if (_unbinding == TLStripUnbinding::Reversed)
        std::for_each(records.rbegin(), records.rend(), end);
    else
        std::for_each(records.begin(), records.end(), end);
}
