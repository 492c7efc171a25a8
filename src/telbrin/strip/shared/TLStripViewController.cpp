/*
 * Records each binding made through bindObject, so that one object's bindings or all of them can
 * be undone later. A record shares ownership of its object until then.
 */
#include "telbrin/strip/shared/TLStripViewController.h"

// A binding's source may be the controller itself, so bindings end here, before its members and
// bases are destroyed.
TLStripViewController::~TLStripViewController() {
    unbindAllObjects();
}

void TLStripViewController::bindObject(const std::shared_ptr<PNObject>& object, std::string_view binding,
                                       PNObject& source, std::string_view keyPath, const PNBindingOptions& options) {
    object->bind(binding, source, keyPath, options);
    _bindings.push_back({object, std::string(binding)});
}

void TLStripViewController::bindObject(const std::shared_ptr<PNObject>& object, std::string_view binding,
                                       std::string_view keyPath, const PNBindingOptions& options) {
    bindObject(object, binding, *this, keyPath, options);
}

void TLStripViewController::unbindObject(const PNObject& object) {
    // The list is emptied first and refilled with the records of other objects, in their old
    // order. An object with several bindings loses all of them.
    for (Binding& record : std::exchange(_bindings, {})) {
        if (record.object.get() == &object)
            record.object->unbind(record.binding);
        else
            _bindings.push_back(std::move(record));
    }
}

void TLStripViewController::unbindAllObjects() {
    for (const Binding& record : std::exchange(_bindings, {}))
        record.object->unbind(record.binding);
}
