#pragma once

#include "platform/runtime/PNValueTransformer.h"

class TLScrubberValueTransformer;

class TLScrubberValueTransformerDelegate {
public:
    virtual bool scrubberValueTransformerRequiresTransformation(TLScrubberValueTransformer&) { return false; }
    /// From the item's time to the time that the user sees, in seconds.
    virtual double transformedTimeInterval(TLScrubberValueTransformer&, double seconds) { return seconds; }
    virtual double reverseTransformedTimeInterval(TLScrubberValueTransformer&, double seconds) { return seconds; }

protected:
    ~TLScrubberValueTransformerDelegate() = default;
};

/// Lets a delegate map the scrubber's times, as it must when part of the content plays in slow motion. Main thread.
class TLScrubberValueTransformer final : public PNValueTransformer {
    PN_OBJECT(TLScrubberValueTransformer, PNValueTransformer);

public:
    explicit TLScrubberValueTransformer(std::weak_ptr<TLScrubberValueTransformerDelegate> delegate)
        : _delegate(std::move(delegate)) {}

    PNValue transformedValue(const PNValue& value) override;
    std::optional<PNValue> reverseTransformedValue(const PNValue& value) override;

private:
    /// Null when the value is to pass unchanged.
    std::shared_ptr<TLScrubberValueTransformerDelegate> delegateFor(const PNValue& value);

    std::weak_ptr<TLScrubberValueTransformerDelegate> _delegate;
};
