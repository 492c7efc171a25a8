#pragma once

#include <string_view>

/// The names in which the two generations of the playback controls differ. A class in this folder takes one of the
/// two tables below, and leaves each difference in behaviour to a virtual hook.
struct TLStripGeneration {
    /// The keys of a model for one kind of media option.
    struct OptionKeys {
        std::string_view hasOptions;
        std::string_view options;
        std::string_view currentOption;
        /// What the option list's buttons send.
        std::string_view selectionAction;
    };

    // Items of the playback bar
    std::string_view playbackControlsItem;
    std::string_view mediaSelectionButtonItem;
    std::string_view mediaSelectionOptionsItem;
    /// A Boolean of the defaults domain "telbrin" that keeps that bar empty. It is read once.
    std::string_view disabledDefaultsKey;

    // Keys of a model
    std::string_view canBeginScrubbingKey;
    std::string_view hasMediaSelectionOptionsKey;
    OptionKeys audio;
    OptionKeys legible;
    /// The adapter's key for the host's own model.
    std::string_view externalModelKey;

    /// What the option list asserts of a button that acts.
    std::string_view optionButtonCondition;
};

inline constexpr TLStripGeneration TLKeyrailGeneration = {
    .playbackControlsItem = "telbrin.keyrail.playback.playbackControls",
    .mediaSelectionButtonItem = "telbrin.keyrail.playback.mediaSelectionButton",
    .mediaSelectionOptionsItem = "telbrin.keyrail.playback.mediaSelectionOptions",
    .disabledDefaultsKey = "TLKeyrailPlaybackControlsDisabled",
    .canBeginScrubbingKey = "canBeginKeyrailScrubbing",
    .hasMediaSelectionOptionsKey = "hasKeyrailMediaSelectionOptions",
    .audio = {"hasAudioKeyrailMediaSelectionOptions", "audioKeyrailMediaSelectionOptions",
              "currentAudioKeyrailMediaSelectionOption", "actionAudioKeyrailMediaSelectionOptionSelected:"},
    .legible = {"hasLegibleKeyrailMediaSelectionOptions", "legibleKeyrailMediaSelectionOptions",
                "currentLegibleKeyrailMediaSelectionOption", "actionLegibleKeyrailMediaSelectionOptionSelected:"},
    .externalModelKey = "externalKeyrailPlaybackControlsController",
    .optionButtonCondition = "[[[sender cell] representedObject] isKindOfClass:[TLKeyrailMediaSelectionOption class]]",
};

inline constexpr TLStripGeneration TLKeybandGeneration = {
    .playbackControlsItem = "telbrin.keyband.playback.playbackControls",
    .mediaSelectionButtonItem = "telbrin.keyband.playback.mediaSelectionButton",
    .mediaSelectionOptionsItem = "telbrin.keyband.playback.mediaSelectionOptions",
    .disabledDefaultsKey = "TLKeybandPlaybackControlsDisabled",
    .canBeginScrubbingKey = "canBeginKeybandScrubbing",
    .hasMediaSelectionOptionsKey = "hasKeybandMediaSelectionOptions",
    .audio = {"hasAudioKeybandMediaSelectionOptions", "audioKeybandMediaSelectionOptions",
              "currentAudioKeybandMediaSelectionOption", "actionAudioKeybandMediaSelectionOptionSelected:"},
    .legible = {"hasLegibleKeybandMediaSelectionOptions", "legibleKeybandMediaSelectionOptions",
                "currentLegibleKeybandMediaSelectionOption", "actionLegibleKeybandMediaSelectionOptionSelected:"},
    .externalModelKey = "externalKeybandPlaybackControlsController",
    .optionButtonCondition = "[[[sender cell] representedObject] isKindOfClass:[TLKeybandMediaSelectionOption class]]",
};
