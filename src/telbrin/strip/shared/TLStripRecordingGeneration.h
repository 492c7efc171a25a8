#pragma once

#include "telbrin/capture/TLStripRecordingModel.h"

/// A model's sources of one kind.
struct TLStripSources {
    bool isSelected(const TLStripSource& item) const { return selected && item->isEqual(*selected); }

    /// None of these is null, but the selected one may be.
    std::vector<TLStripSource> items;
    TLStripSource selected;
};

/// The names in which the two generations of the recording bar differ, and the way to a model's members that carry
/// them. A model may be null.
struct TLStripRecordingGeneration {
    struct SourceKind {
        std::string_view itemsKey;
        std::string_view selectedKey;
        TLStripSources (*read)(const TLStripRecordingModel* model);
    };

    /// What the identifiers of the bar's items begin with.
    std::string_view itemPrefix;

    SourceKind video;
    SourceKind audio;
    SourceKind screen;
    void (*select)(TLStripRecordingModel* model, const TLStripSource& source);

    /// The adapter's key for the host's own model.
    std::string_view externalModelKey;
    /// What the picker's buttons send, and what it asserts of them.
    std::string_view sourceButtonAction;
    std::string_view sourceButtonCondition;
};

const TLStripRecordingGeneration& TLKeyrailRecordingGeneration();
const TLStripRecordingGeneration& TLKeybandRecordingGeneration();
