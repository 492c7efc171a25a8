#include "telbrin/utilities/TLBindingInfo.h"

#include "platform/runtime/PNFormat.h"

std::string TLBindingInfo::description() const {
    return PNFormat("<TLBindingInfo: %p> observer: %p binding: %@ observable: %p keyPath: %@ options: %@", this,
                    observer, binding, observable.lock(), keyPath, options.description());
}

std::string TLBindingInfoLegacy::description() const {
    return PNFormat("<TLBindingInfoLegacy: %p> observer: %p binding: %@ observable: %p keyPath: %@ "
                    "setToNilWhenDeactivated: %i options: %@",
                    this, observer, binding, observable.lock(), keyPath, setToNilWhenDeactivated,
                    options.description());
}
