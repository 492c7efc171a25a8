#pragma once

#include "platform/runtime/PNObject.h"

/// Converts values on their way through a binding. It also receives null, unless the binding has a placeholder.
class PNValueTransformer : public PNObject {
    PN_OBJECT(PNValueTransformer, PNObject);

public:
    /// The process's one instance of a transformer class: `{.transformer = PNValueTransformer::shared<Scaler>()}`.
    template <class T>
    static std::shared_ptr<T> shared() {
        static const auto* instance = new std::shared_ptr<T>(PNMake<T>());
        return *instance;
    }

    virtual PNValue transformedValue(const PNValue& value) = 0;
    /// For a user's change on its way back. Without a reverse transformation nothing is written back.
    virtual std::optional<PNValue> reverseTransformedValue(const PNValue&) { return std::nullopt; }
};
