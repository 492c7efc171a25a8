#pragma once

#include <string_view>

// What a `TLPlayerController` posts, always on the main thread and with itself as the object.

inline constexpr std::string_view TLPlayerControllerCurrentTimeJumpedNotification =
    "TLPlayerControllerCurrentTimeJumpedNotification";

/// Also at the end of each round of a loop, but not while a queue player has further items.
inline constexpr std::string_view TLPlayerControllerPlaybackDidEndNotification =
    "TLPlayerControllerPlaybackDidEndNotification";

/// After a move by one chapter, forward or backward. The key holds the `TLChapter`.
inline constexpr std::string_view TLPlayerControllerDidSeekChapterNotification =
    "TLPlayerControllerDidSeekChapterNotification";
inline constexpr std::string_view TLPlayerControllerDidSeekChapterChapterKey =
    "TLPlayerControllerDidSeekChapterChapterKey";

/// After a key or a scroll has changed playback. The keys hold the two enumerations below.
inline constexpr std::string_view TLPlayerControllerDidChangePlaybackStateByHandlingEventNotification =
    "TLPlayerControllerDidChangePlaybackStateByHandlingEventNotification";
inline constexpr std::string_view TLPlayerControllerDidChangePlaybackStateByHandlingEventChangeKey =
    "TLPlayerControllerDidChangePlaybackStateByHandlingEventChangeKey";
inline constexpr std::string_view TLPlayerControllerDidChangePlaybackStateByHandlingEventTypeKey =
    "TLPlayerControllerDidChangePlaybackStateByHandlingEventTypeKey";

enum class TLPlaybackStateChange { Time = 1, Rate = 2, Volume = 3 };
enum class TLPlaybackEventType { Keyboard = 1, ScrollWheel = 2 };
