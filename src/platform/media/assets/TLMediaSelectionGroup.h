#pragma once

#include "platform/media/assets/TLMediaSelectionOption.h"

/// Options of which at most one plays at a time. Immutable; any thread.
class TLMediaSelectionGroup : public PNObject {
    PN_OBJECT(TLMediaSelectionGroup, PNObject);

public:
    explicit TLMediaSelectionGroup(TLMediaSelectionOptions options,
                                   std::shared_ptr<TLMediaSelectionOption> defaultOption = nullptr);

    static TLMediaSelectionOptions playableMediaSelectionOptionsFromArray(TLMediaSelectionOptions options);

    const TLMediaSelectionOptions& options() const { return _options; }
    /// The one that the media's author chose, or null.
    const std::shared_ptr<TLMediaSelectionOption>& defaultOption() const { return _defaultOption; }

private:
    TLMediaSelectionOptions _options;
    std::shared_ptr<TLMediaSelectionOption> _defaultOption;
};
