/*
 * Moves playback from chapter to chapter and tells whether there is one to move to. A move first
 * asks the matching query, which compares plain seconds, and then looks for its target in the
 * item's own time. Forward takes the first later start and backward searches from the end, so both
 * count on a list sorted by start time.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/runtime/PNException.h"

#include <algorithm>

namespace {
/// Past this point, going back restarts the chapter.
double firstThird(const TLChapter& chapter) {
    // A chapter from 60 to 90 s has its mark at 70: going back at 75 returns to 60, at 65 to the
    // chapter before.
    return chapter.startTime() + chapter.duration() * (1.0 / 3);
}

bool isLaterInMicroseconds(double a, double b) {
    // Drops what lies below a microsecond, so rounding noise does not count as later: 10.0000004
    // is not later than 10, but 10.000002 is.
    return std::floor(a * 1e6) > std::floor(b * 1e6);
}

/// The nearest time at the player's precision, where that is fine enough to tell chapters apart.
KNTime atScaleOf(const KNTime& time, double seconds) {
    // A timescale of 600 is kept, while one of 30 gives way to 90000, in which 12.34 s is 1110600
    // units.
    return KNTime::fromSeconds(seconds, time.timescale >= 600 ? time.timescale : 90000);
}
} // namespace

void TLPlayerController::declareChapterKeys(PNKeys<Self>& keys) {
    keys.add("contentChapters", &Self::contentChapters, &Self::setContentChapters);
    keys.add("hasContentChapters", &Self::hasContentChapters).dependsOn("contentChapters");
    keys.add("canSeekChapterForward", &Self::canSeekChapterForward).dependsOn("contentChapters");
    keys.add("canSeekChapterBackward", &Self::canSeekChapterBackward).dependsOn("contentChapters");
    keys.action("seekChapterForward:", &Self::seekChapterForward);
    keys.action("seekChapterBackward:", &Self::seekChapterBackward);
}

void TLPlayerController::setContentChapters(TLChapter::List chapters) {
    if (!PNAssertMainThread())
        return;
    assign("contentChapters", _asset.chapters, std::move(chapters));
}

void TLPlayerController::seekToChapter(const std::shared_ptr<TLChapter>& chapter) {
    if (!PNAssertMainThread())
        return;
    if (PNParameterAssert(chapter != nullptr, "chapter && [chapter isKindOfClass:[TLChapter class]]"))
        seekToTime(chapter->startTime());
}

bool TLPlayerController::canSeekChapterForward() const {
    return std::ranges::any_of(contentChapters(), [time = currentTime()](const auto& chapter) {
        return isLaterInMicroseconds(chapter->startTime(), time);
    });
}

bool TLPlayerController::canSeekChapterBackward() const {
    return std::ranges::any_of(contentChapters(), [time = currentTime()](const auto& chapter) {
        return isLaterInMicroseconds(time, firstThird(*chapter));
    });
}

void TLPlayerController::seekChapterForward() {
    if (!PNAssertMainThread())
        return;
    if (!canSeekChapterForward())
        return;
    const KNTime time = itemTime();
    for (const auto& chapter : contentChapters()) {
        // A start that is not a numeric time is passed over. If no start is later at this
        // precision, the method ends without a move.
        if (const KNTime start = atScaleOf(time, chapter->startTime()); start.isNumeric() && start > time)
            return moveToChapter(chapter, start);
    }
}

void TLPlayerController::seekChapterBackward() {
    if (!PNAssertMainThread())
        return;
    if (!canSeekChapterBackward())
        return;
    const KNTime time = itemTime();
    // With chapters 0 to 60 and 60 to 90 and the time at 65, the second is passed over, as its
    // mark is 70, and the first, with its mark at 20, is taken.
    for (auto chapter = contentChapters().rbegin(); chapter != contentChapters().rend(); ++chapter) {
        if (time > atScaleOf(time, firstThird(**chapter)))
            return moveToChapter(*chapter, atScaleOf(time, (*chapter)->startTime()));
    }
}

// The chapter is taken by value, so it stays alive for the notification even if the list is
// replaced during the seek.
void TLPlayerController::moveToChapter(std::shared_ptr<TLChapter> chapter, const KNTime& start) {
    seekToKNTime(start, KNTime::zero(), KNTime::zero());
    post(TLPlayerControllerDidSeekChapterNotification,
         {{std::string(TLPlayerControllerDidSeekChapterChapterKey), std::move(chapter)}});
}
