/*
 * Stores a group's options with its default, and filters option lists by playability.
 */
#include "platform/media/assets/TLMediaSelectionGroup.h"

TLMediaSelectionGroup::TLMediaSelectionGroup(TLMediaSelectionOptions options,
                                             std::shared_ptr<TLMediaSelectionOption> defaultOption)
    : _options(std::move(options)), _defaultOption(std::move(defaultOption)) {}

// Works on its own copy, so the caller's list stays whole. Order is kept, and entries must not be
// null.
TLMediaSelectionOptions TLMediaSelectionGroup::playableMediaSelectionOptionsFromArray(TLMediaSelectionOptions options) {
    std::erase_if(options, [](const auto& option) { return !option->isPlayable(); });
    return options;
}
