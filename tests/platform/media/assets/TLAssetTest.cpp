/*
 * Loads real media, from fixtures or from bytes written on the spot, and compares what assets,
 * sample cursors and the time formatter report with values known beforehand. loadedAsset hands
 * back an asset whose loading has ended, well or badly, so its tests can query it at once. The
 * tests of loading itself and of a file that changes build their objects directly and poll with
 * waitUntil. A local HTTP server that can be stalled holds a load open, so that cancelling it or
 * letting its asset go happens in the middle.
 */
#include "platform/media/assets/TLFragmentedMovie.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/media/private/Demuxer.h"
#include "platform/media/private/Interrupter.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The name matters for its ending: a cut fixture keeps the ending of its format, and other
// contents pass as an MP4 file.
PNURL fileWith(const std::string& contents, const std::string& name = "file.mp4") {
    const std::string path = makeTemporaryDirectory() + "/" + name;
    writeFile(path, contents);
    return PNURL::fileURL(path);
}

// The same film in two containers must give the same answers, apart from the forced subtitles at
// the end.
TEST(TLAsset, TellsItsTracksMetadataChaptersAndOptions) {
    for (const Fixture fixture : {Fixture::Feature, Fixture::FeatureMatroska}) {
        const auto asset = loadedAsset(fixtureURL(fixture));
        EXPECT_NEAR(asset->duration().seconds(), 12, 0.05);
        EXPECT_TRUE(asset->isComposable());
        const TLAssetTracks sound = asset->tracksWithMediaType(TLMediaTypeAudio);
        ASSERT_EQ(sound.size(), 2U);
        EXPECT_TRUE(sound[0]->isEnabled());
        // The second sound track is switched off in the file, yet it must still be listed, and it
        // is the one behind the French option below.
        EXPECT_FALSE(sound[1]->isEnabled());

        const auto artists = TLMetadataItem::metadataItemsFromArray(asset->commonMetadata(), TLMetadataCommonKeyArtist,
                                                                    TLMetadataKeySpaceCommon);
        EXPECT_EQ(artists.at(0).stringValue(), "Telbrin");
        const auto chapters = asset->chapterMetadataGroupsBestMatchingPreferredLanguages({"de", "und"});
        ASSERT_EQ(chapters.size(), 3U);
        // The time range holds a start and a duration, not an end: the second of three chapters
        // begins at 4 s and lasts 4 s.
        EXPECT_EQ(chapters[1].timeRange, (KNTimeRange{{4, 1}, {4, 1}}));
        EXPECT_EQ(chapters[1].items.at(0).stringValue(), "Two");

        const auto french =
            asset->mediaSelectionGroupForMediaCharacteristic(TLMediaCharacteristicAudible)->options().at(1);
        EXPECT_EQ(french->extendedLanguageTag(), "fr");
        EXPECT_EQ(french->displayName(), "French");
        // The option has to lead back to the very track it selects, or choosing French would play
        // another sound.
        EXPECT_EQ(french->trackID(), sound[1]->trackID());
        const auto subtitles =
            asset->mediaSelectionGroupForMediaCharacteristic(TLMediaCharacteristicLegible)->options();
        // The last subtitle option counts as forced in the Matroska file alone, so the comparison
        // checks that the mark is found there and is not made up for the other container.
        EXPECT_EQ(subtitles.back()->hasMediaCharacteristic(TLMediaCharacteristicContainsOnlyForcedSubtitles),
                  fixture == Fixture::FeatureMatroska);
    }
}

TEST(TLAsset, ACoverIsArtworkAndNoVideo) {
    const auto asset = loadedAsset(fixtureURL(Fixture::AudioOnly));
    EXPECT_TRUE(asset->tracksWithMediaType(TLMediaTypeVideo).empty());
    EXPECT_EQ(asset->commonMetadata().back().commonKey, TLMetadataCommonKeyArtwork);
    EXPECT_FALSE(asset->commonMetadata().back().dataValue().empty());
}

TEST(TLAsset, FindsUserDataThatFFmpegDoesNotKnow) {
    std::string bytes = readFile(fixturePath(Fixture::Movie));
    // The user data ends the file, so that a box can be added by making its two parents longer.
    for (const char* parent : {"moov", "udta"}) {
        // The last match is taken, since the same four letters could also turn up by chance in the
        // data before. A box's length is the four bytes in front of its name, highest byte first.
        std::size_t digit = bytes.rfind(parent);
        // Adds the new box's 12 bytes to the length from its lowest byte upwards, and stops when
        // nothing is left to carry. A lowest byte of 250 gives 262, so 6 is written and 1 is
        // carried to the byte before it; a lowest byte of 16 becomes 28 and ends the loop at once.
        for (int carry = 12; carry > 0; carry >>= 8) {
            carry += static_cast<std::uint8_t>(bytes[--digit]);
            bytes[digit] = static_cast<char>(carry);
        }
    }
    // The box is 4 bytes of length (octal 14 is 12), 4 of name and 4 of content. The string's
    // length has to be given, because the literal begins with a zero byte and would otherwise be
    // taken for empty.
    const auto asset = loadedAsset(fileWith(bytes + std::string("\0\0\0\14nsav\0\0\0\1", 12)));
    const auto items =
        TLMetadataItem::metadataItemsFromArray(asset->metadataForFormat(TLMetadataFormatISOUserData),
                                               TLFourCharacterCode("nsav"), TLMetadataKeySpaceISOUserData);
    // Just the content comes back, without the 8 bytes of length and name.
    EXPECT_EQ(items.at(0).dataValue(), (PNData{0, 0, 0, 1}));
}

TEST(TLAsset, FailsWithAReadableErrorThatNamesTheCause) {
    TestHTTPServer server;
    // Cuts a file after its first bytes but keeps its ending, so that the name still suggests the
    // true format.
    const auto startOf = [](const std::string& path, std::size_t size) {
        return fileWith(readFile(path).substr(0, size), "cut" + path.substr(path.rfind('.')));
    };
    const std::string ogg = customFixture(
        "movie.ogg", {"-i", fixturePath(Fixture::Movie), "-c:v", "libtheora", "-c:a", "libvorbis", "-t", "1"});
    const std::string damaged = "Its data is damaged, or of a kind that is not known.";
    const std::string tooShort = "It ends too soon.";
    const std::string playlist = makeTemporaryDirectory() + "/list.m3u8";
    // The playlist itself is well formed. What must be turned down is its one segment, a Matroska
    // file.
    writeFile(playlist, "#EXTM3U\n#EXT-X-TARGETDURATION:12\n#EXTINF:12,\n" + fixturePath(Fixture::FeatureMatroska) +
                            "\n#EXT-X-ENDLIST\n");
    // Each case holds an address, the code expected and the exact reason shown to the user. The
    // server in the last case is a temporary that is gone before the loop below opens its address,
    // so nothing listens there any more.
    const std::tuple<PNURL, TLMediaErrorCode, std::string> cases[] = {

        {PNURL::fileURL("/no/such/file.mp4"), TLMediaErrorCode::FileNotFound, "There is no such file or folder."},
        {fileWith(""), TLMediaErrorCode::FormatNotRecognized, damaged},
        {fileWith(std::string(5000, 'x')), TLMediaErrorCode::FormatNotRecognized, damaged},
        {startOf(fixturePath(Fixture::Movie), 9000), TLMediaErrorCode::FormatNotRecognized, damaged},
        {startOf(fixturePath(Fixture::Movie), 119), TLMediaErrorCode::FormatNotRecognized, damaged},
        // Its reader says "I/O error" where the bytes run out.
        {startOf(fixturePath(Fixture::FeatureMatroska), 119), TLMediaErrorCode::FormatNotRecognized, tooShort},
        {startOf(fixturePath(Fixture::WebM), 500), TLMediaErrorCode::FormatNotRecognized, tooShort},
        {startOf(fixturePath(Fixture::TransportStream), 500), TLMediaErrorCode::FormatNotRecognized, tooShort},
        {startOf(ogg, 119), TLMediaErrorCode::FormatNotRecognized, tooShort},
        // A playlist's segments are of a few formats only.
        {PNURL::fileURL(playlist), TLMediaErrorCode::FormatNotRecognized, "Its format is not one that can be read."},
        // Reading it fails as a disk does.
        {PNURL::fileURL("/proc/self/mem"), TLMediaErrorCode::Unknown, "The disk could not read or write it."},
        {PNURL::fromString("pipe://0"), TLMediaErrorCode::FormatNotRecognized,
         "Its address is not of a kind that can be opened."},
        {server.url("/missing.mp4"), TLMediaErrorCode::FileNotFound, "The server has no such file."},
        {TestHTTPServer().url("/refused.mp4"), TLMediaErrorCode::NetworkFailed, "The server refused the connection."}};
    for (const auto& [url, code, reason] : cases) {
        SCOPED_TRACE(url.description());
        const auto asset = loadedAsset(url);
        ASSERT_EQ(asset->statusOfValueForKey("tracks"), TLKeyValueStatus::Failed);
        // The asset tells no more than that it failed, so the address is opened again through the
        // demuxer to get at the error itself.
        const auto error = Demuxer::open(*asset, std::make_shared<Interrupter>()).error;
        EXPECT_TRUE(TLIsMediaError(error, code)) << error->description();
        EXPECT_FALSE(error->localizedDescription().empty());
        EXPECT_EQ(error->localizedFailureReason(), reason);
    }
}

// Takes one address through three endings: a cancelled load, a load that succeeds after it, and a
// load whose asset is let go. Each must call its completion once, so the count goes 1, 2, 3.
TEST(TLAsset, NeverMakesTheMainThreadWaitAndCompletesOnceHoweverLoadingEnds) {
    TestHTTPServer server;
    server.stall();
    auto asset = PNMake<TLURLAsset>(server.serve(Fixture::Movie));
    // The count is atomic because a completion may run on another thread than the one that polls
    // it.
    std::atomic<int> completionCount = 0;
    // The asset is captured by reference, so the last call loads the new asset that has been put
    // in its place by then.
    const auto load = [&] { asset->loadValuesAsynchronouslyForKeys({"tracks"}, [&] { ++completionCount; }); };

    load();
    // With the server stalled the duration cannot be known. Asking for it has to return an invalid
    // time at once instead of waiting for the load.
    EXPECT_FALSE(asset->duration().isValid());
    asset->cancelLoading();
    ASSERT_TRUE(waitUntil([&] { return completionCount == 1; }));
    EXPECT_EQ(asset->statusOfValueForKey("tracks"), TLKeyValueStatus::Cancelled);

    bool wasNotified = false;
    // The flag becomes true only if the observer is called on the main thread, so a notification
    // from a loading thread would let the wait below run out.
    const PNObservation observation = asset->observe("duration", [&] { wasNotified = PNIsMainThread(); });
    // A cancelled asset can be loaded again: the same object gets its tracks once the server goes
    // on.
    load();
    server.resume();
    ASSERT_TRUE(waitUntil([&] { return completionCount == 2 && wasNotified; }));
    EXPECT_EQ(asset->tracks().size(), 2U);

    server.stall();
    asset = PNMake<TLURLAsset>(asset->URL());
    load();
    // The load is still stalled when the test drops its asset. Its completion must run all the
    // same, or a caller waiting for it would hang.
    asset.reset();
    settle();
    EXPECT_EQ(completionCount, 3);
}

TEST(TLAsset, AMindedMovieFollowsItsFile) {
    const PNURL url = fileWith(readFile(fixturePath(Fixture::Movie)));
    const auto movie = PNMake<TLFragmentedMovie>(url);
    const auto minder = PNMake<TLFragmentedMovieMinder>(movie, 0.02);
    ASSERT_TRUE(waitUntil([&] { return movie->duration().seconds() > 3; }));
    // The file is replaced under the same path while the movie is open. The long film has 600
    // frames at 30 a second, so 20 s, and 19 leaves a margin.
    writeFile(url.path(), readFile(fixturePath(Fixture::LongMovie)));
    EXPECT_TRUE(waitUntil([&] { return movie->duration().seconds() > 19; }));
}

TEST(TLSampleCursor, WalksEveryFrameInPresentationOrderBothWays) {
    for (const auto& [fixture, count] : {std::pair(Fixture::LongMovie, 600),
                                         {Fixture::WebM, 120},
                                         {Fixture::TransportStream, 120},
                                         {Fixture::VariableFrameRate, 80}}) {
        SCOPED_TRACE(fixturePath(fixture));
        const auto track = loadedAsset(fixtureURL(fixture))->tracksWithMediaType(TLMediaTypeVideo).at(0);
        auto cursor = track->makeSampleCursorWithPresentationTimeStamp(KNTime::zero()).value();
        for (int frame = 0; frame < count; ++frame) {
            // A fixed rate puts frame 45 at 1.5 s; the film of variable rate has its own table of
            // times.
            const double time = fixture == Fixture::VariableFrameRate ? variableFrameTime(frame) : frame / 30.0;
            ASSERT_NEAR(cursor.presentationTimeStamp().seconds(), time, 0.001);
            ASSERT_EQ(cursor.currentSample().isKeyFrame, frame % 30 == 0) << frame;
            // A step returns how many frames it really moved. That is 1 up to the last frame and 0
            // there: with 80 frames, the step from frame 78 gives 1 and the one from frame 79
            // gives 0.
            ASSERT_EQ(cursor.stepInPresentationOrderByCount(1), frame + 1 < count);
        }
        // Asking for more than there is stops at the first frame. From the last of 600 frames,
        // 1000 steps back give -599.
        EXPECT_EQ(cursor.stepInPresentationOrderByCount(-1000), 1 - count);
        // At a fixed rate this is frame 32, two after the key frame at 30, so a cursor that
        // stopped at the key frame would be found out.
        EXPECT_NEAR(track->makeSampleCursorWithPresentationTimeStamp({32, 30})->presentationTimeStamp().seconds(),
                    32 / 30.0, 0.001);
    }
}

TEST(TLTimeFormatter, WritesEachStyle) {
    using enum TLTimeFormatterStyle;
    // Each case holds the style, the longest value to make room for, the value and its text.
    // Seconds are cut, not rounded (59.99 is 0:59), and a longest value of 3600 brings in the
    // hours, so 61 is 0:01:01. Remaining writes the value it is given with a minus, 75 as -1:15,
    // and does not subtract it from 100. A value just below zero shows no minus.
    const std::tuple<TLTimeFormatterStyle, double, double, const char*> cases[] = {
        {Elapsed, 100, 59.99, "0:59"},    {Elapsed, 3600, 61, "0:01:01"},    {Duration, 0, 36125, "10:02:05"},
        {Remaining, 100, 75, "-1:15"},    {Elapsed, PNNaN, -0.2, "0:00"},    {Hundredths, 0, 60.29, "1:00.29"},
        {Remaining, 100, PNNaN, "--:--"}, {Duration, 0, PNInfinity, "--:--"}};
    const auto formatter = PNMake<TLTimeFormatter>();
    formatter->setFullWidth(true);
    for (const auto& [style, longest, seconds, text] : cases) {
        formatter->setStyle(style);
        // One formatter serves all the cases, so both the style and the longest value are set anew
        // each time, or those of the case before would carry over.
        formatter->setValueForKeyPath(longest, "formatTemplate");
        EXPECT_EQ(formatter->stringForObjectValue(seconds), text);
    }
}

} // namespace
