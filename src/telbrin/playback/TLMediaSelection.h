#pragma once

#include "platform/media/assets/TLMediaSelectionOption.h"

// Which sound tracks and subtitles are offered to the user, in what order and under what names. Any thread.

/// The two options that head a list of subtitles. They hold nothing, and are told by their identity.
const std::shared_ptr<TLMediaSelectionOption>& TLMediaSelectionOffOption();
const std::shared_ptr<TLMediaSelectionOption>& TLMediaSelectionAutoOption();

/// The title in a menu, and where there is little room.
std::string TLLocalizedDisplayName(const TLMediaSelectionOption& option);
std::string TLShortLocalizedDisplayName(const TLMediaSelectionOption& option);

bool TLIsAC3Only(const TLMediaSelectionOption& option);
/// Subtitles for the deaf and hard of hearing.
bool TLIsSDH(const TLMediaSelectionOption& option);
bool TLIsCC(const TLMediaSelectionOption& option);
bool TLIsEasyReader(const TLMediaSelectionOption& option);
bool TLIsAuxiliary(const TLMediaSelectionOption& option);
/// Neither easy reader nor auxiliary.
bool TLIsMain(const TLMediaSelectionOption& option);

/// -1, 0 or 1: the user's language comes first, and the others by their names.
int TLLanguageCompare(const TLMediaSelectionOption& a, const TLMediaSelectionOption& b);

/// The playable ones by language; within one, plain sound, then audio description, then auxiliary sound.
TLMediaSelectionOptions TLOfferedAudioOptions(TLMediaSelectionOptions options, bool canPassThroughAC3);

/// Off and Auto, then by language: its best subtitles, its best closed captions, the selected option and the special
/// ones. Empty when there is nothing to choose.
TLMediaSelectionOptions TLOfferedLegibleOptions(TLMediaSelectionOptions options, const TLMediaSelectionOption* selected,
                                                bool prefersAccessibleCaptions);
