/*
 * Runs media from files, a pipe and a local HTTP server through the demuxer, the decoders and the
 * picture converter, and checks what comes out. Pictures carry their own frame number, so a test
 * can compare the decoded sequence with the expected one instead of trusting timestamps alone.
 * Playback ties the steps together: it opens the source, reads packets into two decoders, and
 * collects picture numbers, picture times and the extent of the sound. A seek empties the decoders
 * and the picture lists, so what is collected next belongs to the new position.
 */
#include "platform/media/private/Demuxer.h"
#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLComposition.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/private/Decoder.h"
#include "platform/media/private/PictureConverter.h"
#include "platform/media/private/WaitLimits.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <future>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sys/stat.h>

namespace {

constexpr Microseconds timeOfFrame(int frame) {
    // Adding half the divisor rounds to the nearest microsecond where plain division would cut
    // off: frame 2 gives 66,667, not 66,666.
    return (frame * oneSecond + 15) / 30;
}

std::vector<int> framesFrom(int first, int count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

/// Plays media the way its users do, and notes what comes out.
struct Playback {
    // Members are initialised in the order of their declaration, so interrupter must stay declared
    // before opened, which is built from it.
    explicit Playback(TLAsset& asset) : opened(Demuxer::open(asset, interrupter)) {}
    explicit Playback(const PNURL& url) : opened(Demuxer::open(url, interrupter)) {}

    // This is null when opening failed, so check opened.demuxer or opened.error before using the
    // arrow.
    Demuxer* operator->() const { return opened.demuxer.get(); }

    /// Until the end, or until a picture at or after `until` has come.
    Demuxer::Result play(Microseconds until = endOfTime) {
        Demuxer::Result result = Demuxer::Result::Packet;
        // With no picture yet, reading goes on whatever the limit is, so a call right after a seek
        // gets at least one picture unless the stream stops first. A result of Packet means the
        // limit was reached.
        while (result == Demuxer::Result::Packet && (times.empty() || times.back() < until)) {
            Packet packet;
            result = opened.demuxer->read(packet);
            if (result == Demuxer::Result::Packet) {
                Decoder& decoder = packet.stream->type() == AVMEDIA_TYPE_VIDEO ? video : audio;
                decoder.send(std::move(packet));
            } else {
                // Decoders hold back pictures and sound, so any result other than a packet, even
                // an interruption, drains both. Only a flush, as in seek, comes before further
                // packets.
                video.finish();
                audio.finish();
            }
            receiveFrames();
        }
        return result;
    }

    void receiveFrames() {
        while (const FrameHandle frame = video.receive()) {
            // The stream's quarter turns are passed on so that the number in a rotated movie can
            // be read upright.
            numbers.push_back(frameNumber(*converter.makeImage(*frame, 64, 36, video.stream()->quarterTurns)));
            times.push_back(frame->pts);
        }
        while (const FrameHandle frame = audio.receive()) {
            soundStart = std::min(soundStart, frame->pts);
            soundLength += frame->pkt_duration;
        }
    }

    std::optional<Microseconds> seek(Microseconds time) {
        // Data left in the decoders would otherwise come out as if it belonged to the new
        // position. soundLength is not reset, so it means the length of the sound only before the
        // first seek.
        video.flush();
        audio.flush();
        numbers.clear();
        times.clear();
        soundStart = endOfTime;
        return opened.demuxer->seek(time);
    }

    std::shared_ptr<Interrupter> interrupter = std::make_shared<Interrupter>();
    Demuxer::Opened opened;
    Decoder video;
    Decoder audio;
    PictureConverter converter;
    std::vector<int> numbers;
    std::vector<Microseconds> times;
    Microseconds soundStart = endOfTime;
    Microseconds soundLength = 0;
};

void expectSeeksLandOnKeyFrames(Playback& playback, const std::vector<int>& frames) {
    for (const int frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The fixtures have a key frame every 30 frames, and integer division finds the one at or
        // before the target: 75 / 30 * 30 = 60, and 29 gives 0.
        const int keyFrame = frame / 30 * 30;
        const auto landing = playback.seek(timeOfFrame(frame));
        ASSERT_TRUE(landing);
        EXPECT_NEAR(*landing, timeOfFrame(keyFrame), frameTimeSlack);
        playback.play(timeOfFrame(keyFrame + 29) - frameTimeSlack);
        // Playing can yield pictures beyond the thirtieth, which are cut off here. If fewer came,
        // the added zeros make the comparison fail.
        playback.numbers.resize(30);
        EXPECT_EQ(playback.numbers, framesFrom(keyFrame, 30));
        EXPECT_LT(playback.soundStart, timeOfFrame(keyFrame) + 50'000);
    }
}

TEST(Demuxer, PlaysAndSeeksEveryContainerFromTimeZero) {
    TestHTTPServer server;
    const std::pair<PNURL, int> cases[] = {
        {fixtureURL(Fixture::Movie), 4},           {fixtureURL(Fixture::WebM), 4},
        {fixtureURL(Fixture::TransportStream), 4}, {fixtureURL(Fixture::FeatureMatroska), 12},
        {server.serve(Fixture::Movie), 4},         {fixtureURL(Fixture::HLS), 20},
        {server.serve(Fixture::HLS), 20},          {server.serve(Fixture::HLSFragmented), 20},
        {server.serve(Fixture::HLSMaster), 20}};
    for (const auto& [url, seconds] : cases) {
        SCOPED_TRACE(url.description());
        Playback playback(url);
        ASSERT_TRUE(playback.opened.demuxer) << playback.opened.error->description();
        EXPECT_NEAR(playback->info().duration.value_or(0), seconds * oneSecond, 50'000);

        EXPECT_EQ(playback.play(), Demuxer::Result::End);
        ASSERT_EQ(playback.numbers, framesFrom(0, seconds * 30));
        EXPECT_EQ(playback.times[0], 0);
        EXPECT_NEAR(playback.times[100], timeOfFrame(100), frameTimeSlack);
        EXPECT_NEAR(playback.soundLength, seconds * oneSecond, 80'000);
        // The targets jump both ways and include the frames on either side of a key frame, 29 and
        // 30. They start after the end was reached, so finished decoders must work again.
        expectSeeksLandOnKeyFrames(playback, {75, 0, 119, 29, 30, 89, 60});
    }
}

TEST(Demuxer, JoinsClipsOfDifferentCodecsBetweenKeyFrames) {
    // Each clip starts between key frames, so the pictures from the key frame up to the clip's
    // start must not appear. The infinite duration runs to the end of the 120-frame source, which
    // leaves 20 pictures, and 20 + 30 + 20 = 70.
    const auto composition = PNMake<TLComposition>(
        std::vector<TLComposition::Clip>{{fixtureURL(Fixture::Movie), {{45, 30}, {20, 30}}},
                                         {fixtureURL(Fixture::OddSize), {{10, 30}, {30, 30}}},
                                         {fixtureURL(Fixture::Rotated), {{100, 30}, KNTime::positiveInfinity()}}});
    Playback playback(*composition);
    EXPECT_NEAR(composition->duration().seconds(), 70 / 30.0, 0.001);

    EXPECT_EQ(playback.play(), Demuxer::Result::End);
    std::vector<int> expected = framesFrom(45, 20);
    std::ranges::copy(framesFrom(10, 30), std::back_inserter(expected));
    std::ranges::copy(framesFrom(100, 20), std::back_inserter(expected));
    ASSERT_EQ(playback.numbers, expected);
    for (int frame = 0; frame < 70; ++frame)
        EXPECT_NEAR(playback.times[frame], timeOfFrame(frame), frameTimeSlack);
    EXPECT_NEAR(playback.soundLength, timeOfFrame(70), 2000);

    // Frame 25 is source frame 15 of the second clip, whose key frame 0 lies before the clip's
    // first picture, 10. The seek therefore lands on the clip's start, frame 20 of the
    // composition.
    EXPECT_NEAR(playback.seek(timeOfFrame(25)).value_or(0), timeOfFrame(20), frameTimeSlack);
    playback.play(timeOfFrame(20) - frameTimeSlack);
    EXPECT_EQ(playback.numbers.at(0), 10);
}

// Only a source says that it is live: a raw stream has no duration, but from a file it has an end.
TEST(Demuxer, MediaWithoutADurationIsLiveOnlyWhereItsBytesHaveNoEnd) {
    const std::string raw = readFile(
        customFixture("raw.h264", {"-i", fixturePath(Fixture::Movie), "-an", "-c:v", "libx264", "-f", "h264"}));
    for (const bool isPipe : {false, true}) {
        SCOPED_TRACE(isPipe ? "through a pipe" : "in a file");
        const std::string path = makeTemporaryDirectory() + "/raw.h264";
        if (isPipe)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            writeFile(path, raw);
        // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own
        // thread while the demuxer opens the other end. It is joined after playing, since it can
        // finish only when its bytes are taken.
        std::thread writer([&] {
            if (isPipe)
                writeFile(path, raw);
        });
        Playback playback{PNURL::fileURL(path)};
        ASSERT_TRUE(playback.opened.demuxer);
        EXPECT_FALSE(playback->info().duration);
        EXPECT_EQ(playback->info().isLive, isPipe);
        EXPECT_EQ(playback.play(), Demuxer::Result::End);
        writer.join();
        EXPECT_EQ(playback.numbers.size(), 120U);
    }
}

TEST(Demuxer, FollowsALiveWindowAndSeeksInsideIt) {
    for (const Fixture fixture : {Fixture::HLS, Fixture::HLSFragmented}) {
        TestHTTPServer server;
        Playback playback(server.serveLive(fixture, 8));
        ASSERT_TRUE(playback->info().isLive);
        // Segments last one second. Eight are published, yet the seekable window ends at 5, three
        // seconds short of the edge, and playback begins there with frame 5 * 30 = 150.
        EXPECT_EQ(playback->seekableWindow().end, 5 * oneSecond);
        playback.play(6 * oneSecond);
        EXPECT_EQ(playback.numbers.at(0), 150);

        server.advanceLive(3);
        ASSERT_TRUE(waitUntil([&] { return playback->refresh() && playback->seekableWindow().start > 0; }));
        EXPECT_EQ(playback->seekableWindow().start, 3 * oneSecond);
        expectSeeksLandOnKeyFrames(playback, {100, 239});
        // A time that has left the window moves to the window's start.
        EXPECT_EQ(playback.seek(0), 3 * oneSecond);

        // Reading waits at the edge, and ends with the stream.
        playback.seek(9 * oneSecond);
        server.advanceLive(6);
        playback.play(15 * oneSecond);
        server.advanceLive(3);
        EXPECT_EQ(playback.play(), Demuxer::Result::End);
        // In all 8 + 3 + 6 + 3 = 20 seconds were published, or 600 pictures. Starting at 9
        // seconds, frame 270, leaves 330, and none may be lost or repeated while the list moves
        // on.
        EXPECT_EQ(playback.numbers, framesFrom(270, 330));
        EXPECT_FALSE(playback->refresh());
    }
}

TEST(Demuxer, ReadsByteRangesDiscontinuitiesAndEncryptedSegments) {
    TestHTTPServer server;
    const std::string directory = fixturePath(Fixture::HLS).substr(0, fixturePath(Fixture::HLS).rfind('/'));
    const std::string fifth = readFile(directory + "/5.ts");
    const std::string sixth = readFile(directory + "/6.ts");
    server.serve("/joined", fifth + sixth);
    const std::string encrypted = customFixture(
        "index.m3u8", {"-i", directory + "/1.ts", "-c", "copy", "-f", "hls", "-hls_enc", "1", "-hls_enc_key",
                       "0123456789abcdef", "-hls_enc_iv", "fedcba9876543210", "-hls_segment_filename", "@/%d.ts"});
    server.serve("/secret.ts", readFile(encrypted.substr(0, encrypted.rfind('/')) + "/0.ts"));
    server.serve("/key", "0123456789abcdef");

    // The second byte range has no offset, so it continues where the first ended. After the
    // discontinuity comes an encrypted segment, whose key is fetched relative to the list and must
    // equal the one used to encrypt it.
    Playback playback(server.serve(
        "/list", "#EXTM3U\r\n#EXTINF:1,\r\n#EXT-X-BYTERANGE:" + std::to_string(fifth.size()) +
                     "@0\r\njoined\r\n#EXTINF:1,\r\n#EXT-X-BYTERANGE:" + std::to_string(sixth.size()) +
                     "\r\njoined\r\n#EXT-X-DISCONTINUITY\r\n#EXT-X-KEY:METHOD=AES-128,URI=\"key\","
                     "IV=0x66656463626139383736353433323130\r\n#EXTINF:1,\r\nsecret.ts\r\n#EXT-X-ENDLIST\r\n"));
    ASSERT_TRUE(playback.opened.demuxer);
    EXPECT_EQ(playback.play(), Demuxer::Result::End);
    std::vector<int> expected = framesFrom(150, 60);
    std::ranges::copy(framesFrom(30, 30), std::back_inserter(expected));
    ASSERT_EQ(playback.numbers, expected);
    // The last segment holds earlier source pictures, 30 to 59, but its time must go on from the
    // two seconds already played.
    EXPECT_EQ(playback.times[60], 2 * oneSecond);
}

TEST(Demuxer, RemotePlaylistsCannotOpenLocalFiles) {
    TestHTTPServer server;
    const std::string local = fixtureURL(Fixture::TransportStream).absoluteString();
    // The same local file is named in different ways: as a segment, behind a concat prefix and in
    // an ffconcat list. The third list names a local playlist as its variant. Each must fail at
    // opening.
    const std::string playlists[] = {"#EXTM3U\n#EXTINF:4,\n" + local + "\n#EXT-X-ENDLIST\n",
                                     "#EXTM3U\n#EXTINF:4,\nconcat:" + local + "\n#EXT-X-ENDLIST\n",
                                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n" +
                                         fixtureURL(Fixture::HLS).absoluteString() + "\n",
                                     "ffconcat version 1.0\nfile '" + local + "'\n"};
    for (const std::string& playlist : playlists)
        EXPECT_TRUE(Playback(server.serve("/list.m3u8", playlist)).opened.error) << playlist;
}

TEST(Demuxer, AStalledReadIsInterruptedAndGoesOnAfterASeek) {
    for (const Fixture fixture : {Fixture::LongMovie, Fixture::HLS}) {
        TestHTTPServer server;
        const PNURL url = server.serve(fixture);
        // The single file stops halfway, which leaves its beginning readable for opening. The
        // segmented stream is stalled only after opening, because its playlist has to arrive
        // first.
        if (fixture == Fixture::LongMovie)
            server.stall(readFile(fixturePath(fixture)).size() / 2);
        Playback playback(url);
        if (fixture == Fixture::HLS)
            server.stall();

        auto result = std::async(std::launch::async, [&] { return playback.play(); });
        EXPECT_TRUE(waitUntil([&] { return server.stalledCount() > 0; }));
        // Still waiting after 200 milliseconds shows that the read is blocked and has not given up
        // by itself.
        EXPECT_EQ(result.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        playback.interrupter->interrupt();
        // Getting the result also waits for the other thread to be done with playback, which this
        // thread uses again below.
        EXPECT_EQ(result.get(), Demuxer::Result::Interrupted);

        server.resume();
        playback.interrupter->reset();
        expectSeeksLandOnKeyFrames(playback, {310, 550, 10});
    }
}

TEST(Demuxer, ALostServerIsAFailureAndNotTheEnd) {
    auto server = std::make_unique<TestHTTPServer>();
    // Stalling halfway ensures that part of the movie is still undelivered when the server is
    // destroyed.
    server->stall(readFile(fixturePath(Fixture::LongMovie)).size() / 2);
    Playback playback(server->serve(Fixture::LongMovie));
    server.reset();
    EXPECT_EQ(playback.play(), Demuxer::Result::Failed);
    EXPECT_TRUE(TLIsMediaError(playback->error(), TLMediaErrorCode::NetworkFailed));
}

TEST(Demuxer, ASlowServerIsWaitedForHoweverLongTheWholeTakes) {
    const std::size_t size = readFile(fixturePath(Fixture::LongMovie)).size();
    // The transfer is paced to take 1.2 times the permitted silence: a limit of 10 seconds would
    // mean 12. Bytes keep arriving, so a limit on the whole transfer would fail here while one on
    // silence does not.
    const double seconds = 1.2 * double(WaitLimits::networkSilence) / oneSecond;
    TestHTTPServer server;
    const PNURL url = server.serve(Fixture::LongMovie);
    server.throttle(static_cast<std::size_t>(double(size) / seconds));
    Playback playback(url);
    ASSERT_TRUE(playback.opened.demuxer);
    EXPECT_EQ(playback.play(), Demuxer::Result::End);
    EXPECT_FALSE(playback->error());
    EXPECT_EQ(playback.numbers.size(), 600U);
}

TEST(Demuxer, PlaysTheSoundPartOfDamagedFiles) {
    // The fixed seed damages the same bytes in each run.
    std::mt19937 random(1);
    for (const Fixture fixture : {Fixture::LongMovie, Fixture::WebM, Fixture::TransportStream}) {
        const std::string path = copyOfFixture(fixture);
        std::string bytes = readFile(path);
        // The last quarter is cut off, then 300 bytes are overwritten in the second half of the
        // rest. Of 1000 bytes 750 stay, with damage from 375 on, so the first three eighths are
        // intact and the opening 15 pictures can be expected exactly.
        bytes.resize(bytes.size() * 3 / 4);
        for (int i = 0; i < 300; ++i)
            bytes[bytes.size() / 2 + random() % (bytes.size() / 2)] = static_cast<char>(random());
        writeFile(path, bytes);

        Playback playback(PNURL::fileURL(path));
        ASSERT_TRUE(playback.opened.demuxer) << path;
        EXPECT_EQ(playback.play(), Demuxer::Result::End) << path;
        playback.numbers.resize(15);
        EXPECT_EQ(playback.numbers, framesFrom(0, 15)) << path;
        // A seek to the stated duration must succeed although the file was cut short. Where no
        // duration is known, it goes to the start.
        EXPECT_TRUE(playback.seek(playback->info().duration.value_or(0))) << path;
    }
}

} // namespace
