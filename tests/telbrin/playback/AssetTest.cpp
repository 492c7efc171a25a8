/*
 * Checks what a player controller reports about an item's metadata, whether its content may be
 * shared, and how its chapters are listed and stepped through. Each test describes media in a
 * script, hands it to the fixture's player directly or through load(), and then reads the
 * controller. Work that arrives late is let in by settle(), so expectations placed before that
 * call see the state in between.
 */
#include "platform/graphics/PNImage.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/runtime/PNException.h"
#include "support/playback/ScriptedPlaybackTest.h"

using testing::IsEmpty;
using Asset = ScriptedPlaybackTest;
using Chapters = ScriptedPlaybackTest;

namespace {
TLMetadataItem common(std::string_view key, PNValue value) {
    TLMetadataItem item;
    item.commonKey = key;
    item.value = std::move(value);
    return item;
}

TLMetadataItem keyed(std::string_view keySpace, PNValue key, PNData value) {
    return {.commonKey = {}, .value = std::move(value), .keySpace = std::string(keySpace), .key = std::move(key)};
}

PNData picture(int width, int height) {
    return DWImage::imageWithBitmap(DWBitmap(width, height))->pngData();
}
} // namespace

TEST_F(Asset, MetadataArrivesLaterAndOnlyForTheCurrentItem) {
    const MediaScript script = {
        .metadata = {common(TLMetadataCommonKeyTitle, "First"), common(TLMetadataCommonKeyTitle, "Second"),
                     common(TLMetadataCommonKeyArtist, ""), common(TLMetadataCommonKeyArtwork, picture(8, 4))}};
    const auto tagged = PNMake<ScriptedItem>(script);
    player->replaceCurrentItem(tagged);
    EXPECT_THAT(controller->metadata(), IsEmpty());
    // The item leaves before its metadata has arrived, so whatever turns up during settle() must
    // be dropped and not shown for an empty player.
    player->replaceCurrentItem(nullptr);
    settle();
    EXPECT_THAT(controller->metadata(), IsEmpty());

    player->replaceCurrentItem(tagged);
    settle();
    // Four entries come down to two: the second title loses to the first, and the artist with an
    // empty value is left out.
    ASSERT_EQ(controller->metadata().size(), 2);
    EXPECT_EQ(PNValueForKey(controller->metadata(), TLMetadataCommonKeyTitle), "First");
    EXPECT_EQ(PNValueForKey(controller->metadata(), TLMetadataCommonKeyArtwork).as<PNImage*>()->size().width, 8);
}

TEST_F(Asset, WhatMayBeShared) {
    const auto nsav = [](PNData flags) {
        return keyed(TLMetadataKeySpaceISOUserData, TLFourCharacterCode("nsav"), std::move(flags));
    };
    // Each pair holds a script and whether it may be shared. In the nsav data a 1 in the fourth
    // byte forbids it, while 1s in the first three bytes with a 2 in the fourth do not, nor does a
    // lone byte.
    const std::pair<MediaScript, bool> cases[] = {
        {{}, true},
        {{.hasProtectedContent = true}, false},
        {{.metadata = {keyed(TLMetadataKeySpaceReelboxMetadata, TLStandardNotSerializableMetadataKey, {})}}, false},
        {{.metadata = {nsav({0, 0, 0, 1})}}, false},
        {{.metadata = {nsav({1, 1, 1, 2})}}, true},
        {{.metadata = {nsav({1})}}, true},
        {{.asset = PNMake<TLURLAsset>(PNURL(), TLAsset::Contents())}, false},
        {{.asset = PNMake<TLComposition>(std::vector<TLComposition::Clip>(), TLAsset::Contents())}, true}};
    for (const auto& c : cases) {
        load(c.first);
        EXPECT_EQ(controller->hasShareableContent(), c.second) << &c - cases;
    }
}

TEST_F(Chapters, AreSortedByStartButNumberedAsGiven) {
    auto late = scriptedChapter("Draft", 30, 30);
    late.items.push_back(common(TLMetadataCommonKeyTitle, "Late"));
    late.items.push_back(common(TLMetadataCommonKeyArtwork, picture(400, 200)));
    load({.chapters = {late, scriptedChapter("Early", 0, 30)}});

    const TLChapter::List& chapters = controller->contentChapters();
    ASSERT_EQ(chapters.size(), 2);
    // The number is the position in the script, counted from 1, so Early leads the sorted list and
    // is still number 2.
    EXPECT_EQ(chapters[0]->number(), 2);
    EXPECT_EQ(chapters[0]->image(), nullptr);
    EXPECT_EQ(chapters[1]->title(), "Late");
    ASSERT_TRUE(chapters[1]->image());
    // Artwork of 400 by 200 is scaled down to a quarter, which keeps its proportions.
    EXPECT_EQ(chapters[1]->image()->size(), DWSize(100, 50));

    // A start time belongs to the chapter that it opens, so 30 gives index 1. Times outside go to
    // the nearest chapter: -5 to the first, and 500 to the last, though that one ends at 60.
    for (const auto& [time, index] : {std::pair(-5.0, 0), {29.9, 0}, {30, 1}, {500, 1}})
        EXPECT_EQ(TLChapter::chapterAtTime(time, chapters), chapters[index]);
    const auto copies = TLChapter::List{chapters[0]->copy(), chapters[1]->copy()};
    settle();
    EXPECT_TRUE(copies[0]->isEqual(*chapters[0]));
    EXPECT_FALSE(copies[1]->isEqual(*chapters[1]));
}

TEST_F(Chapters, GoingBackWithinTheFirstThirdLeavesTheChapter) {
    // With chapters of 60 seconds the first third is 20. At 70, 10 into B, going back reaches A at
    // 0; at 90, 30 into B, it only returns to B's start at 60.
    load({.duration = 180,
          .chapters = {scriptedChapter("A", 0, 60), scriptedChapter("B", 60, 60), scriptedChapter("C", 120, 60)}});
    const auto& announced = record(TLPlayerControllerDidSeekChapterNotification);
    // A swipe of 1 goes back, and -1 on.
    for (const auto& [time, swipe, target] : {std::tuple(70.0, 1.0, 0.0),
                                              {90, 1, 60},
                                              {180, 1, 120},
                                              {10, 1, 10},
                                              {0, -1, 60},
                                              {60, -1, 120},
                                              {130, -1, 130}}) {
        startAt(time);
        // Counted after startAt(), so that only what the swipe announces is measured.
        const std::size_t count = announced.size();
        controller->swipeWithEvent({.type = PNEventType::Swipe, .deltaX = swipe});
        settle();
        EXPECT_EQ(controller->currentTime(), target) << time;
        // At either end there is no chapter to go to: from 10 back and from 130 on, the time stays
        // and nothing is announced.
        ASSERT_EQ(announced.size() - count, target == time ? 0 : 1) << time;
        if (target != time) {
            const PNValue chapter = PNValueForKey(announced.back(), TLPlayerControllerDidSeekChapterChapterKey);
            EXPECT_EQ(chapter.as<TLChapter*>()->startTime(), target);
        }
    }
    EXPECT_THROW(controller->seekToChapter(nullptr), PNInternalInconsistencyException);
}
