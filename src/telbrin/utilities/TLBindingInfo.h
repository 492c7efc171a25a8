#pragma once

#include "platform/runtime/PNObject.h"

/// A binding that a view keeps on file, so that it can make and end it as it comes into and goes out of use.
struct TLBindingInfo {
    std::string description() const;

    /// The object whose key `binding` is set.
    std::shared_ptr<PNObject> observer;
    std::string binding;
    std::weak_ptr<PNObject> observable;
    std::string keyPath;
    PNBindingOptions options;
    bool setToNilWhenUnbinding = false;
};

/// The same record as the keyband scrubber keeps it.
struct TLBindingInfoLegacy {
    std::string description() const;

    std::shared_ptr<PNObject> observer;
    std::string binding;
    std::weak_ptr<PNObject> observable;
    std::string keyPath;
    bool setToNilWhenDeactivated = false;
    PNBindingOptions options;
};
