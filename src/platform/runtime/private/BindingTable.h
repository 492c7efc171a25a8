#pragma once

#include "platform/runtime/PNObject.h"

/// The bindings of one object, by name.
class pn_detail::BindingTable {
public:
    struct Binding {
        PNBindingDescription description;
        PNObservation observation;
    };

    std::map<std::string, Binding, std::less<>> bindings;
};
