/*
 * Plays generated media through a watched player and compares the picture shown, the item's clock
 * and its end with what the media should give. At 30 frames a second a picture's number divided by
 * 30 is its time, which ties most checks together. The tests go from exact seeks, steps and rates
 * to compositions, then to damaged, shortened and changing files, and last to random commands and
 * early destruction. An item has to be ready before its properties mean anything, so most tests
 * wait for that first.
 */
#include "platform/media/assets/TLComposition.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNClock.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <random>
#include <tuple>

namespace {

/// The frames that a player shows from now on.
struct FrameLog {
    explicit FrameLog(WatchedPlayer& watched)
        : observation(watched.item->observe("picture", [&, this] { frames.push_back(watched.frame()); })) {}

    // Declared before the observation, so that it exists before the first callback and is
    // destroyed only after the observation has ended. The callback holds this object's address, so
    // a log must stay where it was made.
    std::vector<int> frames;
    PNObservation observation;
};

} // namespace

TEST(Playback, ExactSeeksAndStepsLandOnTheRightFrame) {
    for (const Fixture fixture : {Fixture::Movie, Fixture::WebM, Fixture::TransportStream, Fixture::VariableFrameRate,
                                  Fixture::SingleKeyFrame}) {
        SCOPED_TRACE(fixturePath(fixture));
        WatchedPlayer watched(fixture);
        ASSERT_TRUE(watched.waitUntilReady());
        EXPECT_EQ(watched.frame(), 0);

        // The first picture may come a little after the first sound.
        watched.step(3);
        // The player now shows picture 3, which starts 3 / 30 = 0.1 s after the first one. What
        // remains of the clock's time is the start of picture 0.
        const double offset = watched.time() - 0.1;
        const auto timeOf = [&](int frame) {
            return offset + (fixture == Fixture::VariableFrameRate ? variableFrameTime(frame) : frame / 30.0);
        };
        // The order mixes neighbours with long jumps both ways, so a seek cannot pass merely by
        // decoding on from the last one.
        for (const int frame : {47, 48, 29, 30, 31, 75, 2, 59, 60, 61, 0, 66}) {
            EXPECT_TRUE(watched.seek(timeOf(frame)));
            EXPECT_EQ(watched.frame(), frame);
            // A picture holds until the next one starts: with no offset, a seek to 48 / 30 - 0.003
            // = 1.597 s must still show picture 47.
            EXPECT_TRUE(watched.seek(timeOf(frame + 1) - 0.003));
            EXPECT_EQ(watched.frame(), frame) << "just before the next";
        }

        // The last seek ended just before picture 67, within 66. The steps count from that picture
        // and not from the clock's time, so -1 lands on 65 at its exact start.
        int expected = 66;
        for (const int count : {-1, -1, 1, -4, -1, -1, -1, -40, 1, 1, 12, -1, 35}) {
            watched.step(count);
            EXPECT_EQ(watched.frame(), expected += count);
            EXPECT_NEAR(watched.time(), timeOf(expected), 0.002);
        }
        // More steps back than there are pictures stop at the first one.
        watched.step(-500);
        EXPECT_EQ(watched.frame(), 0);
    }
}

TEST(Playback, EveryKindOfMediaPlaysToItsEnd) {
    for (const Fixture fixture :
         {Fixture::Chroma444, Fixture::TenBit, Fixture::OddSize, Fixture::Rotated, Fixture::Anamorphic, Fixture::RGB,
          Fixture::SixChannel, Fixture::AudioOnly, Fixture::VideoOnly}) {
        SCOPED_TRACE(fixturePath(fixture));
        WatchedPlayer watched(fixture);
        ASSERT_TRUE(watched.waitUntilReady());
        EXPECT_EQ(watched.item->hasEnabledVideo(), fixture != Fixture::AudioOnly);
        // Starting at 3.7 s leaves only the tail of each four-second clip to play, while still
        // reaching its end.
        EXPECT_TRUE(watched.seek(3.7));
        ASSERT_TRUE(watched.playToEnd());
        EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
        if (fixture != Fixture::AudioOnly) {
            EXPECT_NEAR(watched.item->presentationSize().width, 320, 1);
            // Four seconds at 30 frames a second are pictures 0 to 119. The last one is waited
            // for, as it may appear after the clock has reached the end.
            EXPECT_TRUE(waitUntil([&] { return watched.frame() == 119; })) << watched.frame();
        }
    }
}

TEST(Playback, PicturesComeInOrderAndNoFasterThanTheRate) {
    WatchedPlayer watched(Fixture::Movie);
    ASSERT_TRUE(watched.waitUntilReady());
    FrameLog log(watched);

    // The second round starts where the first ended, at the last picture, and runs back to the
    // first.
    for (const float rate : {2.0F, -2.0F}) {
        log.frames.clear();
        const double start = PNClock::now();
        ASSERT_TRUE(watched.playToEnd(rate));
        // Four seconds at double speed last 2 s; a run shorter than 1.99 s has hurried through the
        // pictures.
        EXPECT_GE(PNClock::now() - start, 1.99);
        EXPECT_TRUE(waitUntil([&] { return watched.frame() == (rate > 0 ? 119 : 0); }));
        if (rate < 0)
            std::ranges::reverse(log.frames);
        // Finds the first picture that is lower than the one before it; a picture shown twice is
        // no disorder. The message is built only on failure, when both neighbours exist.
        const auto disorder = std::ranges::is_sorted_until(log.frames);
        EXPECT_TRUE(disorder == log.frames.end())
            << "picture " << *std::prev(disorder) << " is followed by " << *disorder;
        // Pictures may be dropped on a slow machine, but a player that shows just a few of the 120
        // fails.
        EXPECT_GT(log.frames.size(), 20U);
    }
}

TEST(Playback, ATolerantSeekTakesTheKeyFrameOnlyWithinItsTolerance) {
    WatchedPlayer watched(Fixture::LongMovie);
    // Picture 360 lies at 12 s, 0.4 s from the target and so within 0.5 s. The next seek allows
    // only 0.2 s and must land exactly, on 5.4 * 30 = 162.
    EXPECT_TRUE(watched.seek(12.4, 0.5)) << "a seek may come before the item is ready";
    EXPECT_EQ(watched.frame(), 360);
    EXPECT_NEAR(watched.time(), 12, 0.001);
    EXPECT_TRUE(watched.seek(5.4, 0.2));
    EXPECT_EQ(watched.frame(), 162);

    // Going back, as a scan does, it may stop short at a key frame.
    ASSERT_TRUE(watched.seek(19));
    // Only the tolerance after the target is open. From 14.5 s the seek may stop at 16 s, picture
    // 480, and from 9.8 s at 10 s, picture 300; nothing suitable lies within 0.5 s after 3.2 s, so
    // that one is exact, at picture 96.
    for (const auto& [time, tolerance, frame] : {std::tuple(14.5, 2.0, 480), {9.8, 0.5, 300}, {3.2, 0.5, 96}}) {
        // Atomic because the completion does not come on the main thread, which is polling here.
        std::atomic<bool> isDone = false;
        watched.player->seekToTime(KNTime::fromSeconds(time), KNTime::zero(), KNTime::fromSeconds(tolerance),
                                   [&](bool) { isDone = true; });
        ASSERT_TRUE(waitUntil([&] { return isDone.load(); }));
        EXPECT_TRUE(waitUntil([&] { return watched.frame() == frame; })) << watched.frame();
        EXPECT_NEAR(watched.time(), frame / 30.0, 0.001);
    }
}

TEST(Playback, StepsBackWherePlayingStoppedLandOnEveryFrameInTurn) {
    WatchedPlayer watched(Fixture::LongMovie);
    ASSERT_TRUE(watched.seek(10.6));
    watched.player->play();
    ASSERT_TRUE(waitUntil([&] { return watched.time() > 11.5; }));
    watched.player->pause();

    // The first steps come while the pictures before are still being decoded, the later ones from a key frame
    // further back.
    watched.step(-1);
    // The exact stopping point depends on timing, so the first step's picture sets the count.
    // Forty more steps cover 1.33 s, more than the 0.9 s or so that was played, and so reach back
    // before the starting point.
    int expected = watched.frame();
    EXPECT_NEAR(watched.time(), expected / 30.0, 0.002);
    for (int i = 0; i < 40; ++i) {
        watched.step(-1);
        // Asserted, because after one wrong landing every later comparison would fail as well.
        ASSERT_EQ(watched.frame(), --expected);
        EXPECT_NEAR(watched.time(), expected / 30.0, 0.002);
    }
}

TEST(Playback, ACompositionPlaysAndStepsAcrossItsCuts) {
    const auto clip = [](Fixture fixture, int start, int length) {
        return TLComposition::Clip{fixtureURL(fixture), {{start, 30}, {length, 30}}};
    };
    // The clips show pictures 70 to 84, 10 to 24 and 100 to 109, 40 in all. The numbers jump at
    // each cut, so a picture's number tells which clip it came from.
    WatchedPlayer watched(PNMake<TLComposition>(
        std::vector{clip(Fixture::Movie, 70, 15), clip(Fixture::Rotated, 10, 15), clip(Fixture::Movie, 100, 10)}));
    ASSERT_TRUE(watched.waitUntilReady());
    EXPECT_EQ(watched.frame(), 70);

    // Position 14 is the last picture of the first clip, and 1 s is position 30, the first of the
    // third clip. One step from each crosses a cut, forwards to 10 and backwards to 24.
    EXPECT_TRUE(watched.seek(14.0 / 30));
    EXPECT_EQ(watched.frame(), 84);
    watched.step(1);
    EXPECT_EQ(watched.frame(), 10);
    EXPECT_TRUE(watched.seek(1));
    EXPECT_EQ(watched.frame(), 100);
    watched.step(-1);
    EXPECT_EQ(watched.frame(), 24);

    EXPECT_TRUE(watched.seek(0));
    ASSERT_TRUE(watched.playToEnd(2));
    EXPECT_TRUE(waitUntil([&] { return watched.frame() == 109; }));
}

TEST(Playback, AFileThatIsNotMediaFailsWithAReadableError) {
    const std::string directory = makeTemporaryDirectory();
    writeFile(directory + "/empty.mp4", "");
    writeFile(directory + "/garbled.mp4", std::string(5000, '\x5A'));
    // The hollow file keeps its container structure and loses only its media data, so it fails
    // later than the others: at decoding, not at opening.
    std::string hollow = readFile(fixturePath(Fixture::VideoOnly));
    const std::size_t data = hollow.find("mdat") + 4;
    // The data runs up to the "moov" box if that comes later, less the 4 bytes of size before its
    // name, and otherwise to the end of the file. Replacing it with as many bytes keeps every
    // offset in the container valid.
    const std::size_t dataSize = (hollow.rfind("moov") > data ? hollow.rfind("moov") - 4 : hollow.size()) - data;
    writeFile(directory + "/hollow.mp4", hollow.replace(data, dataSize, dataSize, '\x5A'));

    for (const char* name : {"/missing.mp4", "/empty.mp4", "/garbled.mp4", "/hollow.mp4"}) {
        SCOPED_TRACE(name);
        WatchedPlayer watched(PNURL::fileURL(directory + name));
        // Playing is asked for before the failure is known, so the rate has to fall back to 0 by
        // itself.
        watched.player->play();
        EXPECT_FALSE(watched.waitUntilReady());
        EXPECT_FALSE(watched.seek(1));
        ASSERT_TRUE(watched.item->error());
        EXPECT_NE(watched.item->error()->localizedDescription(), "");
        EXPECT_EQ(watched.player->rate(), 0);
    }
}

TEST(Playback, ADamagedFilePlaysThePartThatIsSound) {
    for (const bool isTruncated : {true, false}) {
        SCOPED_TRACE(isTruncated ? "truncated" : "garbled in the middle");
        const std::string path = copyOfFixture(Fixture::FeatureMatroska);
        std::string bytes = readFile(path);
        if (isTruncated)
            bytes.resize(bytes.size() / 2);
        else
            bytes.replace(bytes.size() / 2, 3000, 3000, '\x5A');
        writeFile(path, bytes);

        WatchedPlayer watched(PNURL::fileURL(path));
        ASSERT_TRUE(watched.waitUntilReady());
        // In the truncated file 11 s lies past the data, so the result is left unchecked; what
        // counts is that the seek to 4 s works afterwards.
        watched.seek(11);
        EXPECT_TRUE(watched.seek(4));
        ASSERT_TRUE(watched.playToEnd(8));
        EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
        // Half the bytes hold about half of the 12 s, while garbling in the middle costs a little
        // and leaves the end where it was.
        EXPECT_NEAR(watched.time(), isTruncated ? 6 : 12, 1);
    }
}

// The reader finds the end while the film plays, with a sound server to set its pace, and the item's end moves there.
TEST(Playback, AFilmCutShortEndsWhereItsDataDoes) {
    const PrivateSoundServer server;
    const std::string path = copyOfFixture(Fixture::WebM);
    // The header still promises 4 s, but three fifths of the data last about 2.4 s. The duration
    // is therefore 4 s at first and below 3 s after playing.
    writeFile(path, readFile(path).substr(0, std::filesystem::file_size(path) * 3 / 5));

    WatchedPlayer watched(PNURL::fileURL(path));
    ASSERT_TRUE(watched.waitUntilReady());
    EXPECT_NEAR(watched.item->duration().seconds(), 4, 0.01);
    ASSERT_TRUE(watched.playToEnd());
    EXPECT_LT(watched.item->duration().seconds(), 3);
    EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
}

// A raw stream has neither a duration nor times, and is no live broadcast for that.
TEST(Playback, MediaThatGivesNoDurationIsNotLiveAndEndsAfterItsLastPicture) {
    WatchedPlayer watched(PNURL::fileURL(
        customFixture("raw.h264", {"-i", fixturePath(Fixture::Movie), "-an", "-c:v", "libx264", "-f", "h264"})));
    ASSERT_TRUE(watched.waitUntilReady());
    // A live broadcast would have an indefinite duration, which is not numeric.
    EXPECT_TRUE(watched.item->duration().isNumeric());
    ASSERT_TRUE(watched.playToEnd(4));
    EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
    EXPECT_NEAR(watched.time(), 4, 0.1);
    EXPECT_EQ(watched.frame(), 119);
}

TEST(Playback, AFileThatShrinksOrIsWrittenOverWhileItPlaysFailsSayingSo) {
    const auto remuxed = [](const char* name) {
        return readFile(customFixture(name, {"-i", fixturePath(Fixture::LongMovie), "-c", "copy"}));
    };
    const std::string matroska = remuxed("long.mkv");
    const std::string stream = remuxed("long.ts");
    const std::string directory = makeTemporaryDirectory();
    // What stays of a cut film plays to the cut; of one written over, what had been read ahead.
    for (const auto& [name, film, replacement, playedUntil] :
         {std::tuple("cut.mkv", matroska, matroska.substr(0, matroska.size() / 2), 9.0),
          {"cut.ts", stream, stream.substr(0, stream.size() / 2), 9.0},
          {"written-over.mkv", matroska, stream, 2.0}}) {
        SCOPED_TRACE(name);
        const std::string path = directory + "/" + name;
        writeFile(path, film);
        WatchedPlayer watched(PNURL::fileURL(path));
        ASSERT_TRUE(watched.waitUntilReady());
        watched.player->setRate(2);
        ASSERT_TRUE(waitUntil([&] { return watched.time() > 1; }));
        // Written only after playback has passed 1 s, so that the reader is in the midst of the
        // file when its contents change.
        writeFile(path, replacement);

        ASSERT_TRUE(waitUntil([&] { return watched.item->error() != nullptr; }));
        EXPECT_EQ(watched.item->error()->localizedFailureReason(), "The file changed while it was being read.");
        EXPECT_GT(watched.time(), playedUntil);
    }
}

TEST(Playback, AThousandRandomCommandsEndInAConsistentState) {
    WatchedPlayer watched(Fixture::Feature);
    ASSERT_TRUE(watched.waitUntilReady());
    // The fixed seed gives the same commands in every run; only their timing against the player's
    // threads varies.
    std::mt19937 random(7);
    const auto pick = [&]<class T>(std::initializer_list<T> values) {
        return values.begin()[random() % values.size()];
    };
    const PNQueue seekQueue = PNQueue::serial("test.seeks");
    // A deque leaves its elements in place as it grows, so the references held by pending seeks
    // stay valid. A vector would have to move them, which atomics do not allow.
    std::deque<std::atomic<int>> completions;

    for (int i = 0; i < 1000; ++i) {
        // Times run from -0.5 s to 12.499 s in thousandths, so some seeks aim before the start.
        const KNTime time(static_cast<int>(random() % 13000) - 500, 1000);
        const KNTime tolerance = pick({KNTime::zero(), KNTime(1, 2), KNTime::positiveInfinity()});
        switch (random() % 8) {
        case 0: watched.player->setRate(pick({0.0F, 1.0F, -1.0F, 0.5F, 4.0F, 1e-9F, 1e30F})); break;
        case 1: watched.item->stepByCount(pick({-1, 1, -7, 20})); break;
        case 2: watched.select(TLMediaCharacteristicAudible, pick({"en", "fr"})); break;
        case 3: watched.select(TLMediaCharacteristicLegible, pick({"en", "fr"})); break;
        case 4: seekQueue.async([&] { watched.item->cancelPendingSeeks(); }); break;
        default:
            // The counter is added while the closure is being made, on the main thread, so the
            // queue never changes the deque itself. Seeks and cancellations run on that queue and
            // race with the rates, steps and selections made here. Three of the eight draws end up
            // in this branch.
            seekQueue.async([&, time, tolerance, &count = completions.emplace_back(0)] {
                watched.player->seekToTime(time, tolerance, tolerance, [&count](bool) { ++count; });
            });
        }
        runFor(pick({0.0, 0.0, 0.001, 0.003, 0.012}));
    }

    settle();
    watched.player->pause();
    EXPECT_TRUE(watched.seek(5.5));
    EXPECT_EQ(watched.frame(), 165);
    EXPECT_EQ(watched.time(), 5.5);
    // Whether a seek finished, was replaced or was cancelled, its completion must have run exactly
    // once.
    EXPECT_TRUE(std::ranges::all_of(completions, [](const auto& count) { return count == 1; }));
    watched.player->play();
    EXPECT_TRUE(waitUntil([&] { return watched.frame() > 170; }));
}

TEST(Playback, APlayerCanBeDestroyedAtAnyMoment) {
    const PNURL url = fixtureURL(Fixture::Feature);
    std::atomic<int> completions = 0;
    for (int i = 0; i < 40; ++i) {
        WatchedPlayer watched(url);
        watched.player->setRate(i % 2 ? 1 : -1);
        watched.player->seekToTime({i, 4}, KNTime::zero(), KNTime::zero(), [&](bool) { ++completions; });
        // The lifetimes grow with the square of the round, from nothing to 39 * 39 * 0.00005 =
        // 0.076 s, and so lie densest just after creation.
        runFor(i * i * 0.00005);
    }
    settle();
    // Destroying a player must still complete its pending seek, so no completion may be lost or
    // doubled.
    EXPECT_EQ(completions, 40);
}
