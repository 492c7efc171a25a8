/*
 * Sends a number through the delegate's mapping in either direction, and hands the value back
 * unchanged when the delegate is gone, wants no mapping, or the value is not a number.
 */
#include "telbrin/controls/widgets/TLScrubberValueTransformer.h"

PNValue TLScrubberValueTransformer::transformedValue(const PNValue& value) {
    const auto delegate = delegateFor(value);
    return delegate ? PNValue(delegate->transformedTimeInterval(*this, value.as<double>())) : value;
}

std::optional<PNValue> TLScrubberValueTransformer::reverseTransformedValue(const PNValue& value) {
    const auto delegate = delegateFor(value);
    return delegate ? PNValue(delegate->reverseTransformedTimeInterval(*this, value.as<double>())) : value;
}

std::shared_ptr<TLScrubberValueTransformerDelegate> TLScrubberValueTransformer::delegateFor(const PNValue& value) {
    // The lock keeps the delegate alive from the question until its mapping has been used.
    auto delegate = _delegate.lock();
    const bool transforms =
        delegate && value.isNumber() && delegate->scrubberValueTransformerRequiresTransformation(*this);
    return transforms ? delegate : nullptr;
}
