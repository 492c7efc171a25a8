/*
 * Constants for the names of built-in images, each with the same text as its identifier.
 * `PNImage::imageNamed` puts the text into the path "images/<name>.svg", so a value has to match
 * its resource's file name exactly, and a changed value needs a renamed resource.
 */
#pragma once

#include <string_view>

// The platform's glyphs, for `PNImage::imageNamed`.

inline constexpr std::string_view PNImageNameAudioOutputMuteTemplate = "PNImageNameAudioOutputMuteTemplate";
// The ending "Template" has an effect: `imageNamed` makes such an image a template, which controls
// draw in their own colour. Dropping it from a value would change how the glyph is drawn as well
// as which file is read.
inline constexpr std::string_view PNImageNameAudioOutputVolumeHighTemplate = "PNImageNameAudioOutputVolumeHighTemplate";
inline constexpr std::string_view PNImageNameAudioOutputVolumeLowTemplate = "PNImageNameAudioOutputVolumeLowTemplate";
inline constexpr std::string_view PNImageNameAudioOutputVolumeMedTemplate = "PNImageNameAudioOutputVolumeMedTemplate";
inline constexpr std::string_view PNImageNameAudioOutputVolumeOffTemplate = "PNImageNameAudioOutputVolumeOffTemplate";
inline constexpr std::string_view PNImageNameEnterFullScreenTemplate = "PNImageNameEnterFullScreenTemplate";
inline constexpr std::string_view PNImageNameExitFullScreenTemplate = "PNImageNameExitFullScreenTemplate";
inline constexpr std::string_view PNImageNameKeyrailAudioInputMuteTemplate = "PNImageNameKeyrailAudioInputMuteTemplate";
inline constexpr std::string_view PNImageNameKeyrailAudioInputTemplate = "PNImageNameKeyrailAudioInputTemplate";
inline constexpr std::string_view PNImageNameKeyrailCloseTemplate = "PNImageNameKeyrailCloseTemplate";
inline constexpr std::string_view PNImageNameKeyrailPauseTemplate = "PNImageNameKeyrailPauseTemplate";
inline constexpr std::string_view PNImageNameKeyrailPlayTemplate = "PNImageNameKeyrailPlayTemplate";
inline constexpr std::string_view PNImageNameKeyrailSkipAheadTemplate = "PNImageNameKeyrailSkipAheadTemplate";
inline constexpr std::string_view PNImageNameKeyrailSkipBack30SecondsTemplate =
    "PNImageNameKeyrailSkipBack30SecondsTemplate";
inline constexpr std::string_view PNImageNamePlayTemplate = "PNImageNamePlayTemplate";
inline constexpr std::string_view PNImageNameShareTemplate = "PNImageNameShareTemplate";
inline constexpr std::string_view PNImageNameSkipAheadTemplate = "PNImageNameSkipAheadTemplate";
// These names lack the ending "Template", so the images are templates only if the root element of
// the SVG has `data-template="true"`.
inline constexpr std::string_view PNPlay = "PNPlay";
inline constexpr std::string_view PNPauseZVPrivate = "PNPauseZVPrivate";
inline constexpr std::string_view PNPrivateChapters = "PNPrivateChapters";
