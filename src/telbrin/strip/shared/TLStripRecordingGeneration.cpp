/*
 * Builds one constant table for each of two generations of the recording bar, pairing key names
 * with functions fixed at compile time to that generation's members. Callers pass a plain model
 * pointer, and the functions cast it to the generation's protocol at run time. A null model, or
 * one of another kind, therefore reads as no sources and ignores a selection. The strings and the
 * member pointers beside them have to name the same property, but the compiler checks only the
 * pointers.
 */
#include "telbrin/strip/shared/TLStripRecordingGeneration.h"

namespace {

// The member pointers are template arguments, so an instance captures nothing and fits the plain
// function pointer in `SourceKind::read`.
template <class Host, auto items, auto selected>
TLStripSources read(const TLStripRecordingModel* model) {
    const auto* host = dynamic_cast<const Host*>(model);
    if (!host)
        return {};
    auto all = (host->*items)();
    // `TLStripSources::isSelected` calls through an item without testing it, so nulls have to go
    // here. `all` is a local copy, and the erasure does not reach the model.
    std::erase(all, nullptr);
    return {{all.begin(), all.end()}, (host->*selected)()};
}

template <class Host, class Item, auto method>
void choose(TLStripRecordingModel* model, const TLStripSource& source) {
    auto* host = dynamic_cast<Host*>(model);
    // The cast gives null for a null source or one of another class, and the call is then skipped.
    if (const auto item = std::dynamic_pointer_cast<Item>(source); host && item)
        (host->*method)(item);
}

} // namespace

const TLStripRecordingGeneration& TLKeyrailRecordingGeneration() {
    using Host = TLKeyrailRecordingControlsControlling;
    // Static, because callers keep the reference: TLStripRecordingProvider holds it as a member
    // for its whole life.
    static constexpr TLStripRecordingGeneration generation = {
        .itemPrefix = "telbrin.keyrail.recording.",
        .video = {"videoKeyrailInputSourceItems", "selectedVideoKeyrailInputSourceItem",
                  read<Host, &Host::videoKeyrailInputSourceItems, &Host::selectedVideoKeyrailInputSourceItem>},
        .audio = {"audioKeyrailInputSourceItems", "selectedAudioKeyrailInputSourceItem",
                  read<Host, &Host::audioKeyrailInputSourceItems, &Host::selectedAudioKeyrailInputSourceItem>},
        .screen = {"screenKeyrailInputSourceItems", "selectedScreenKeyrailInputSourceItem",
                   read<Host, &Host::screenKeyrailInputSourceItems, &Host::selectedScreenKeyrailInputSourceItem>},
        .select = choose<Host, TLKeyrailCaptureInputSourceItem, &Host::selectKeyrailInputSourceItem>,
        .externalModelKey = "externalKeyrailRecordingControlsController",
        .sourceButtonAction = "actionSelectKeyrailCaptureInputSourceItem:",
        .sourceButtonCondition =
            "[[[sender cell] representedObject] isKindOfClass:[TLKeyrailCaptureInputSourceItem class]]",
    };
    return generation;
}

const TLStripRecordingGeneration& TLKeybandRecordingGeneration() {
    using Host = TLKeybandRecordingControlsControlling;
    // A field left out here or in the table above would still compile, as an empty string or a
    // null function pointer, so a new one has to be filled in twice.
    static constexpr TLStripRecordingGeneration generation = {
        .itemPrefix = "telbrin.keyband.recording.",
        .video = {"videoKeybandInputSourceItems", "selectedVideoKeybandInputSourceItem",
                  read<Host, &Host::videoKeybandInputSourceItems, &Host::selectedVideoKeybandInputSourceItem>},
        .audio = {"audioKeybandInputSourceItems", "selectedAudioKeybandInputSourceItem",
                  read<Host, &Host::audioKeybandInputSourceItems, &Host::selectedAudioKeybandInputSourceItem>},
        .screen = {"screenKeybandInputSourceItems", "selectedScreenKeybandInputSourceItem",
                   read<Host, &Host::screenKeybandInputSourceItems, &Host::selectedScreenKeybandInputSourceItem>},
        .select = choose<Host, TLKeybandCaptureInputSourceItem, &Host::selectKeybandInputSourceItem>,
        .externalModelKey = "externalKeybandRecordingControlsController",
        .sourceButtonAction = "actionSelectKeybandCaptureInputSourceItem:",
        .sourceButtonCondition =
            "[[[sender cell] representedObject] isKindOfClass:[TLKeybandCaptureInputSourceItem class]]",
    };
    return generation;
}
