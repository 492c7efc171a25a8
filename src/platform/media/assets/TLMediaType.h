/*
 * Names the media types and characteristics that tracks and options are compared by, and packs
 * four-character codes into integers.
 */
#pragma once

#include <cstdint>
#include <string_view>

// These are views of string literals, valid for the whole run, so they can be stored without
// copying.
inline constexpr std::string_view TLMediaTypeVideo = "video";
inline constexpr std::string_view TLMediaTypeAudio = "audio";
inline constexpr std::string_view TLMediaTypeSubtitle = "subtitle";
inline constexpr std::string_view TLMediaTypeClosedCaption = "closedCaption";
/// Video and audio from one device.
inline constexpr std::string_view TLMediaTypeMuxed = "muxed";

// TLAsset has selection groups for the first two only.
inline constexpr std::string_view TLMediaCharacteristicAudible = "audible";
inline constexpr std::string_view TLMediaCharacteristicLegible = "legible";
inline constexpr std::string_view TLMediaCharacteristicContainsOnlyForcedSubtitles = "onlyForcedSubtitles";
inline constexpr std::string_view TLMediaCharacteristicIsAuxiliaryContent = "auxiliaryContent";
inline constexpr std::string_view TLMediaCharacteristicEasyToRead = "easyToRead";
inline constexpr std::string_view TLMediaCharacteristicDescribesVideoForAccessibility = "describesVideo";
inline constexpr std::string_view TLMediaCharacteristicDescribesMusicAndSoundForAccessibility = "describesSound";
inline constexpr std::string_view TLMediaCharacteristicTranscribesSpokenDialogForAccessibility = "transcribesDialog";

/// A four-character code, with the first character in the high byte.
constexpr std::uint32_t TLFourCharacterCode(const char (&text)[5]) {
    std::uint32_t code = 0;
    // The array's fifth element is the terminating null and is left out. "avc1" gives 0x61, 0x76,
    // 0x63, 0x31, thus 0x61766331. The cast to an unsigned byte keeps a negative char from setting
    // the higher bits.
    for (int i = 0; i < 4; ++i)
        code = code << 8 | static_cast<std::uint8_t>(text[i]);
    return code;
}
