/*
 * Plays media from local test servers that redirect, stall, drop, throttle or slide a live window,
 * and checks what the player makes of it. Nearly every test sets the server's behaviour first,
 * then opens the address in a watched player and polls until a state is reached. Expected
 * positions follow from bytes: the long film lasts 20 s at 30 frames a second, so a share of its
 * bytes stands for about the same share of its time. Tolerances absorb the unevenness of that.
 * Failures caused by the server must end as network errors, after what had arrived was played.
 */
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/private/WaitLimits.h"
#include "support/media/TLSFront.h"
#include "support/media/TestHTTPServer.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using enum TLPlayerTimeControlStatus;

namespace {

// The limit in seconds; converting before the division keeps a fraction that whole numbers would
// lose.
constexpr double silenceLimit = double(WaitLimits::networkSilence) / oneSecond;

void expectNetworkFailure(const TLPlayerItem& item) {
    EXPECT_EQ(item.status(), TLPlayerItemStatus::Failed);
    // A failed assertion leaves only this function, which is enough to keep the lines below from
    // following a null error. The calling test goes on.
    ASSERT_TRUE(item.error());
    EXPECT_TRUE(TLIsMediaError(item.error(), TLMediaErrorCode::NetworkFailed))
        << item.error()->localizedDescription() << " " << item.error()->localizedFailureReason();
    EXPECT_EQ(item.error()->localizedDescription(), "The media could not be loaded from the server.");
}

/// The long movie, of 20 s, as MPEG-TS, and as an MP4 whose index comes after its data.
std::string longTransportStream() {
    // Copying the streams without encoding them again keeps the frames, so frame numbers still
    // match those of the long movie.
    return customFixture("long.ts", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy"});
}

std::string longMovieWithItsIndexLast() {
    return customFixture("index-last.mp4", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy"});
}

std::string fragmentedMovie() {
    // Each key frame starts a fragment, and the header at the front describes no samples, so the
    // length cannot be read from it.
    return customFixture("fragmented.mp4", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy", "-movflags",
                                            "frag_keyframe+empty_moov"});
}

/// Twice as long: more than is read ahead, so that its end is not read early.
std::string longerFragmentedMovie() {
    // One extra loop of the input makes 2 * 20 = 40 s, in which the pictures of the first half
    // come again.
    return customFixture("fragmented-twice.mp4", {"-stream_loop", "1", "-i", fixturePath(Fixture::LongMovie), "-c",
                                                  "copy", "-movflags", "frag_keyframe+empty_moov"});
}

std::string fragmentedMovieListedAtTheStart() {
    // The global index lists the fragments ahead of them, so they can be found without a look
    // through the movie.
    return customFixture("fragmented-listed.mp4", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy", "-movflags",
                                                   "frag_keyframe+empty_moov+default_base_moof+global_sidx"});
}

/// Waits until the item fails, and answers the furthest that it had loaded meanwhile.
double loadedUntilFailure(const WatchedPlayer& watched, double timeout = 20) {
    double loaded = 0;
    const bool hasFailed = waitUntil(
        [&] {
            // The ranges are read before the error in each poll, so the poll that sees the failure
            // still counts what was loaded. Keeping the maximum means that a range which shrinks
            // or vanishes later does not lower the answer.
            for (const KNTimeRange& range : watched.item->loadedTimeRanges())
                loaded = std::fmax(loaded, range.end().seconds());
            return watched.item->error() != nullptr;
        },
        timeout);
    EXPECT_TRUE(hasFailed);
    return loaded;
}

} // namespace

TEST(Streaming, RemoteMediaSeeksStepsAndPlays) {
    for (const Fixture fixture : {Fixture::LongMovie, Fixture::HLS, Fixture::HLSFragmented, Fixture::HLSMaster}) {
        SCOPED_TRACE(fixturePath(fixture));
        TestHTTPServer server;
        WatchedPlayer watched(server.serve(fixture));
        ASSERT_TRUE(watched.waitUntilReady());
        EXPECT_NEAR(watched.item->duration().seconds(), 20, 0.2);
        watched.step(1);
        // Some streams may not start at zero. One step from the first frame should land on 1/30 s,
        // and what exceeds that is the start: a time of 0.1 gives an offset of 0.067, so frame 500
        // is sought at 16.733.
        const double offset = watched.time() - 1.0 / 30;

        // Goes far ahead, then back, then ahead again, so that a seek cannot succeed merely by
        // reading on.
        for (const int frame : {500, 100, 330}) {
            EXPECT_TRUE(watched.seek(offset + frame / 30.0));
            EXPECT_EQ(watched.frame(), frame);
        }
        watched.step(-1);
        EXPECT_EQ(watched.frame(), 329);

        EXPECT_TRUE(watched.seek(19.5));
        ASSERT_TRUE(watched.playToEnd());
        EXPECT_FALSE(watched.item->error());
        // Frames count from 0 to 599. The last picture may appear after the end is reported, hence
        // the wait, and one frame less is accepted.
        EXPECT_TRUE(waitUntil([&] { return watched.frame() >= 598; })) << watched.frame();
    }
}

TEST(Streaming, FollowsRedirectionsToASecureServer) {
    TestHTTPServer server;
    const TLSFront front(server, "localhost", TLSFront::Trust::Trusted);
    for (const Fixture fixture : {Fixture::LongMovie, Fixture::HLS}) {
        SCOPED_TRACE(fixturePath(fixture));
        // A playlist's segments lie beside where it was found, not beside where it was asked for.
        WatchedPlayer watched(server.redirect("/elsewhere/latest", front.secure(server.serve(fixture))));
        ASSERT_TRUE(watched.waitUntilReady());
        EXPECT_TRUE(watched.seek(15));
        EXPECT_NEAR(watched.frame(), 450, 3);
        ASSERT_TRUE(watched.playToEnd(8));
        EXPECT_FALSE(watched.item->error());
    }

    // The second target is the redirected address itself, so following it would never end. Both
    // must fail rather than become ready.
    for (const PNURL& target : {fixtureURL(Fixture::Movie), server.url("/astray")})
        EXPECT_FALSE(WatchedPlayer(server.redirect("/astray", target)).waitUntilReady()) << target.absoluteString();
}

TEST(Streaming, AServerThatCannotProveItsNameIsAskedForNothing) {
    using enum TLSFront::Trust;
    // Each case spoils one half of the proof: the right name without trust, then trust for another
    // name.
    for (const auto& [name, trust] : {std::pair("localhost", Untrusted), {"example.org", Trusted}}) {
        TestHTTPServer impostor;
        const TLSFront front(impostor, name, trust);
        const PNURL movie = front.secure(impostor.serve(Fixture::Movie));
        // The playlist itself comes from the plain server; only its one segment lies with the
        // impostor. The manifest below does the same with its base URL.
        const std::string playlist =
            "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n" + movie.absoluteString() + "\n#EXT-X-ENDLIST\n";
        const std::string manifest =
            R"(<MPD profiles="urn:mpeg:dash:profile:isoff-on-demand:2011" type="static" mediaPresentationDuration="PT4S">)"
            R"(<Period><AdaptationSet contentType="video"><Representation id="0"><BaseURL>)" +
            movie.absoluteString() + "</BaseURL></Representation></AdaptationSet></Period></MPD>";

        TestHTTPServer server;
        // The impostor is reached in four ways: directly, by redirection, from a playlist and from
        // a manifest. Each has to make the same check of the server's name.
        for (const PNURL& url : {movie, server.redirect("/moved", movie), server.serve("/list.m3u8", playlist),
                                 server.serve("/manifest.mpd", manifest)}) {
            SCOPED_TRACE(url.absoluteString());
            WatchedPlayer watched(url);
            EXPECT_FALSE(watched.waitUntilReady());
            // Only the direct address must give a network error; for the others it is enough that
            // they do not become ready.
            EXPECT_TRUE(url != movie || TLIsMediaError(watched.item->error(), TLMediaErrorCode::NetworkFailed));
            // One impostor serves all four addresses, so the count covers the earlier ones as
            // well.
            EXPECT_EQ(impostor.requests().size(), 0U);
        }
    }
}

TEST(Streaming, MediaFromAServerWithoutRangesPlaysButCannotBeSoughtIn) {
    TestHTTPServer server;
    // Must come before the player opens the address, since the first answer already tells it
    // whether ranges are to be had.
    server.ignoreRanges();
    // Such a server can only stream a movie whose index comes first, as the long one's does.
    for (const auto& [fixture, lastFrame] :
         {std::pair(Fixture::LongMovie, 599), std::pair(Fixture::TransportStream, 119)}) {
        SCOPED_TRACE(fixturePath(fixture));
        WatchedPlayer watched(server.serve(fixture));
        ASSERT_TRUE(watched.waitUntilReady());
        EXPECT_TRUE(watched.item->seekableTimeRanges().empty());
        // The seek has to report failure and leave the item fit to play to its end, as the next
        // lines check.
        EXPECT_FALSE(watched.seek(3));
        ASSERT_TRUE(watched.playToEnd(8));
        EXPECT_FALSE(watched.item->error());
        EXPECT_TRUE(waitUntil([&] { return watched.frame() == lastFrame; })) << watched.frame();
    }
}

TEST(Streaming, AFragmentedMoviePlaysToItsEndAndCanBeSoughtIn) {
    TestHTTPServer server;
    // Unlisted fragments are found by a look through the whole movie, while it plays from what has come. The length
    // comes from that look, or from reading to the end, whichever is first.
    for (const auto& [film, length] : {std::pair(fragmentedMovie(), 20.0), std::pair(longerFragmentedMovie(), 40.0),
                                       std::pair(fragmentedMovieListedAtTheStart(), 20.0)}) {
        SCOPED_TRACE(film);
        // The film is a path on disk, so its hash gives each one a distinct address without
        // slashes.
        WatchedPlayer watched(server.serve("/film" + std::to_string(std::hash<std::string>()(film)), readFile(film)));
        ASSERT_TRUE(watched.waitUntilReady());
        watched.player->play();
        // Being ready is not enough here: the item is ready before its length is known, and ranges
        // to seek in appear only with the length.
        ASSERT_TRUE(waitUntil([&] { return !watched.item->seekableTimeRanges().empty(); }));
        EXPECT_NEAR(watched.item->duration().seconds(), length, 0.2);
        EXPECT_NEAR(watched.item->seekableTimeRanges()[0].end().seconds(), length, 0.2);
        EXPECT_TRUE(watched.item->canPlayFastForward());
        EXPECT_TRUE(watched.item->canStepForward());
        // Taken after the length was found, so the wait below shows that the discovery did not
        // halt playing.
        const double playing = watched.time();
        EXPECT_TRUE(waitUntil([&] { return watched.time() > playing + 0.5; })) << "it plays on";
        watched.player->pause();

        EXPECT_TRUE(watched.seek(length - 5));
        // Five seconds before the end is frame 15 * 30 = 450 in both lengths: in the film of 40 s,
        // 35 s lies 15 s into the second pass. The last frame is 599 in both for the same reason.
        EXPECT_NEAR(watched.frame(), 450, 3);
        EXPECT_TRUE(watched.seek(2));
        EXPECT_NEAR(watched.frame(), 60, 3);
        EXPECT_TRUE(watched.seek(length - 3));
        ASSERT_TRUE(watched.playToEnd(8));
        EXPECT_FALSE(watched.item->error());
        // Reading to the end must not change the length found earlier.
        EXPECT_NEAR(watched.item->duration().seconds(), length, 0.2);
        EXPECT_TRUE(waitUntil([&] { return watched.frame() == 599; })) << watched.frame();
    }
}

TEST(Streaming, PlayingWaitsWhileTheServerStallsAndThenGoesOn) {
    TestHTTPServer server;
    // Half of the bytes is about 10 s of film, which the loaded range is held to below.
    server.stall(readFile(fixturePath(Fixture::LongMovie)).size() / 2);
    WatchedPlayer watched(server.serve(Fixture::LongMovie));
    ASSERT_TRUE(watched.waitUntilReady());
    watched.player->setRate(8);

    // The buffer may also be empty before playing starts; the time past 8 s rules that out.
    ASSERT_TRUE(waitUntil([&] { return watched.time() > 8 && watched.item->isPlaybackBufferEmpty(); }));
    EXPECT_EQ(watched.player->timeControlStatus(), WaitingToPlayAtSpecifiedRate);
    // The rate asked for stays at 8 while the timebase stands still, so playing can go on by
    // itself once data comes.
    EXPECT_EQ(watched.player->rate(), 8);
    EXPECT_EQ(watched.item->timebase()->effectiveRate(), 0);
    EXPECT_FALSE(watched.item->isPlaybackLikelyToKeepUp());
    ASSERT_EQ(watched.item->loadedTimeRanges().size(), 1U);
    EXPECT_NEAR(watched.item->loadedTimeRanges()[0].end().seconds(), 10, 1.5);

    // A pause of the server shorter than the limit is only a wait.
    runFor(silenceLimit * 0.6);
    EXPECT_FALSE(watched.item->error());
    EXPECT_EQ(watched.player->timeControlStatus(), WaitingToPlayAtSpecifiedRate);

    // The server is still stalled here, so the seek has to be served from what was loaded or by a
    // new read.
    EXPECT_TRUE(watched.seek(2)) << "a seek breaks off the read that hangs";
    server.resume();
    ASSERT_TRUE(watched.playToEnd(16));
    EXPECT_EQ(watched.item->currentTime(), watched.item->duration());
}

TEST(Streaming, APlayerIsDestroyedWhileTheServerStalls) {
    const std::string movie = readFile(fixturePath(Fixture::LongMovie));
    // A fragmented movie is also being looked through on a connection of its own, which stalls as well.
    const std::string fragmented = readFile(fragmentedMovie());
    // Stalls before the first byte and halfway, so that the player is destroyed both while opening
    // and while reading. The films are passed by pointer to avoid copies, and the pointer also
    // chooses the address.
    for (const auto& [film, offset] : {std::pair(&movie, std::size_t{0}), std::pair(&movie, movie.size() / 2),
                                       std::pair(&fragmented, fragmented.size() / 2)}) {
        TestHTTPServer server;
        server.stall(offset);
        // Held in an optional so that the player can go while the server still lives and holds its
        // answer back.
        std::optional<WatchedPlayer> watched(server.serve(film == &movie ? "/long.mp4" : "/film", *film));
        std::atomic<int> failedSeeks = 0;
        watched->player->seekToTime({19, 1}, KNTime::zero(), KNTime::zero(), [&](bool ok) { failedSeeks += !ok; });
        // Destroying earlier could miss the case, as no read might be hanging yet.
        ASSERT_TRUE(waitUntil([&] { return server.stalledCount() > 0; }));

        watched.reset();
        settle();
        // The pending seek must be answered once and as failed: neither forgotten nor reported
        // twice.
        EXPECT_EQ(failedSeeks, 1);
    }
}

TEST(Streaming, AMissingResourceAndARefusedConnectionFail) {
    const TestHTTPServer server;
    for (const PNURL& url : {server.url("/missing.mp4"), TestHTTPServer().url("/gone.mp4")}) {
        WatchedPlayer watched(url);
        EXPECT_FALSE(watched.waitUntilReady());
        ASSERT_TRUE(watched.item->error());
        EXPECT_NE(watched.item->error()->localizedDescription(), "");
    }
}

TEST(Streaming, ALiveWindowSlidesCanBeSoughtInAndEnds) {
    for (const Fixture fixture : {Fixture::HLS, Fixture::HLSFragmented}) {
        TestHTTPServer server;
        WatchedPlayer watched(server.serveLive(fixture));
        ASSERT_TRUE(watched.waitUntilReady());
        // Asks the item afresh at each call, since the window moves. An empty list would throw
        // here, so it is called only once the item is ready.
        const auto window = [&] { return watched.item->seekableTimeRanges().at(0); };
        EXPECT_TRUE(watched.item->duration().isIndefinite());
        EXPECT_EQ(watched.item->liveUpdateInterval(), 1);
        EXPECT_GT(watched.time(), 3) << "it starts near the live edge";

        const double modified = watched.item->seekableTimeRangesLastModifiedTime();
        // Nothing has started the player yet, so the window can be seen to move only if the item
        // goes on loading while paused.
        watched.item->setCanUseNetworkResourcesForLiveStreamingWhilePaused(true);
        server.advanceLive(3);
        ASSERT_TRUE(waitUntil([&] { return window().start.seconds() > 2.5; }));
        EXPECT_GT(watched.item->seekableTimeRangesLastModifiedTime(), modified);

        EXPECT_TRUE(watched.seek(0));
        // Zero has slid out of the window by now, so the seek lands on the window's start, about 3
        // s in, which is frame 3 * 30 = 90.
        EXPECT_EQ(watched.item->currentTime(), window().start);
        EXPECT_NEAR(watched.frame(), 90, 3);

        watched.player->setRate(4);
        // Four times the normal rate overtakes the live edge. Stalling there must not count as the
        // end, so that the segments released next are still played.
        ASSERT_TRUE(waitUntil([&] { return watched.time() > 9 && watched.item->isStalled(); }));
        server.advanceLive(20);
        ASSERT_TRUE(watched.playToEnd(8));
        EXPECT_NEAR(watched.time(), 20, 0.3);
    }
}

/// Whether the server stops sending before the header or halfway through the movie.
class ASilentServer : public testing::TestWithParam<bool> {};

TEST_P(ASilentServer, IsWaitedForAndThenFailsTheItemWithANetworkError) {
    const bool isMidway = GetParam();
    TestHTTPServer server;
    // Zero holds back everything, so the item never learns what it is opening; half lets about 10
    // s through.
    server.stall(isMidway ? readFile(fixturePath(Fixture::LongMovie)).size() / 2 : 0);
    WatchedPlayer watched(server.serve(Fixture::LongMovie));
    watched.player->setRate(8);
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() > 0; }));
    // Taken only after a poll has noticed the stall, so the item's own wait may have begun a
    // little earlier. The half second allowed below the limit covers that.
    const double stallStart = PNClock::now();

    if (isMidway) {
        ASSERT_TRUE(waitUntil([&] { return watched.item->isPlaybackBufferEmpty() && watched.time() > 8; }));
        ASSERT_EQ(watched.item->loadedTimeRanges().size(), 1U);
        EXPECT_NEAR(watched.item->loadedTimeRanges()[0].end().seconds(), 10, 1.5);
    } else {
        // Waiting for the header is neither ready nor failed.
        EXPECT_EQ(watched.item->status(), TLPlayerItemStatus::Unknown);
    }
    EXPECT_EQ(watched.player->timeControlStatus(), WaitingToPlayAtSpecifiedRate);
    EXPECT_FALSE(watched.item->error());

    ASSERT_TRUE(waitUntil([&] { return watched.item->error() != nullptr; }, silenceLimit + 5));
    EXPECT_GT(PNClock::now() - stallStart, silenceLimit - 0.5);
    // The upper bound shows that the silence is waited for once, and not again for further
    // attempts that would add up.
    EXPECT_LT(PNClock::now() - stallStart, silenceLimit + 3);
    expectNetworkFailure(*watched.item);
}

INSTANTIATE_TEST_SUITE_P(Streaming, ASilentServer, testing::Bool(),
                         [](const auto& info) { return info.param ? "Midway" : "BeforeTheHeader"; });

TEST(Streaming, ADroppedConnectionIsANetworkErrorAndNotDamagedMedia) {
    // Makes a function that serves the fixture from whichever server it is given. The inner
    // function copies its capture because it outlives the call that made it.
    const auto fixture = [](Fixture fixture) { return [=](TestHTTPServer& server) { return server.serve(fixture); }; };
    const std::size_t movieSize = readFile(fixturePath(Fixture::LongMovie)).size();
    const std::size_t streamSize = readFile(fixturePath(Fixture::TransportStream)).size();
    const std::string indexLast = readFile(longMovieWithItsIndexLast());
    // Each entry pairs a way to serve with the byte at which the connection drops. The server is
    // made anew for every entry, so what to serve is kept as a function and not as an address.
    const std::vector<std::pair<std::function<PNURL(TestHTTPServer&)>, std::size_t>> cuts = {
        {fixture(Fixture::LongMovie), 2000},
        {fixture(Fixture::LongMovie), movieSize / 2},
        {fixture(Fixture::TransportStream), streamSize / 2},
        {fixture(Fixture::HLS), 2000},
        // Its index lies past the cut.
        {[&](TestHTTPServer& server) { return server.serve("/index-last.mp4", indexLast); }, indexLast.size() * 2 / 5}};
    for (const auto& [serve, offset] : cuts) {
        TestHTTPServer server;
        // Set before the address is served and opened, so that even the first answer is cut.
        server.drop(offset);
        const PNURL url = serve(server);
        SCOPED_TRACE(url.path() + " cut at " + std::to_string(offset));
        WatchedPlayer watched(url);
        // Playing fast uses up what came before the cut sooner; the error is due only after that.
        watched.player->setRate(8);
        ASSERT_TRUE(waitUntil([&] { return watched.item->error() != nullptr; }));
        expectNetworkFailure(*watched.item);
    }
}

/// How a server fails a film of 20 s from the start, and which share of the film comes before it does.
struct ServerFault {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    std::string name;
    // A function, so that registering the cases makes no film; it is made when its test runs.
    std::function<std::string()> film;
    std::function<void(TestHTTPServer&, std::size_t size)> fail;
    // Given the size because a cut of a fixed number of bytes is a different share of each film.
    std::function<double(std::size_t size)> share;
};

// GoogleTest finds this by the argument's type and prints the name in place of the object's raw
// bytes.
void PrintTo(const ServerFault& fault, std::ostream* stream) {
    *stream << fault.name;
}

class AFailingServer : public testing::TestWithParam<ServerFault> {};

TEST_P(AFailingServer, EndsInANetworkErrorOnceWhatCameHasPlayed) {
    const ServerFault& fault = GetParam();
    const std::string film = readFile(fault.film());
    TestHTTPServer server;
    fault.fail(server, film.size());
    WatchedPlayer watched(server.serve("/film", film));
    watched.player->setRate(4);

    // Allows for the whole silence limit as well as the playing: even 20 s of film take only 5 s
    // at this rate.
    const double loaded = loadedUntilFailure(watched, silenceLimit + 15);
    expectNetworkFailure(*watched.item);
    // A share of 0.4 gives 8 s: between 6.5 and 9.5 s must have loaded, and playing must have
    // passed 7 s.
    const double arrived = 20 * fault.share(film.size());
    EXPECT_NEAR(loaded, arrived, 1.5) << "what came is what the server sent";
    EXPECT_GT(watched.time(), arrived - 1) << "what came has played";
    // A stream whose end never came is as long as what has been read of it.
    EXPECT_GT(watched.item->duration().seconds(), arrived - 1.5) << "the length is no shorter than what came";
}

// Offset and share must agree in each case: 2/5 of the bytes goes with 0.4. For the stream that
// lacks its end the share depends on the size: at 5,000,000 bytes it is 1 - 0.05 = 0.95, or 19 s.
INSTANTIATE_TEST_SUITE_P(
    Streaming, AFailingServer,
    testing::Values(
        ServerFault{"AStreamCutForGood", longTransportStream,
                    [](auto& server, auto size) { server.drop(size * 2 / 5); }, [](auto) { return 0.4; }},
        ServerFault{"AStreamWhoseConnectionStallsWhileLaterRangesCome", longTransportStream,
                    [](auto& server, auto size) { server.stall(size * 2 / 5, true); }, [](auto) { return 0.4; }},
        // Which is what the look for the length of such a stream reads first.
        ServerFault{"AStreamWithoutItsLast250kB", longTransportStream,
                    [](auto& server, auto size) { server.stall(size - 250'000); },
                    [](auto size) { return 1 - 250'000.0 / double(size); }},
        ServerFault{"AMovieWithItsIndexLastWhoseConnectionStallsWhileLaterRangesCome", longMovieWithItsIndexLast,
                    [](auto& server, auto size) { server.stall(size * 2 / 5, true); }, [](auto) { return 0.4; }},
        ServerFault{"AFragmentedMovieCutForGood", fragmentedMovie,
                    [](auto& server, auto size) { server.drop(size * 2 / 5); }, [](auto) { return 0.4; }},
        ServerFault{"AFragmentedMovieWhoseServerStalls", fragmentedMovie,
                    [](auto& server, auto size) { server.stall(size * 2 / 5); }, [](auto) { return 0.4; }},
        ServerFault{"AFragmentedMovieWhoseConnectionStallsWhileLaterRangesCome", fragmentedMovie,
                    [](auto& server, auto size) { server.stall(size * 2 / 5, true); }, [](auto) { return 0.4; }},
        ServerFault{"AListedFragmentedMovieCutForGood", fragmentedMovieListedAtTheStart,
                    [](auto& server, auto size) { server.drop(size * 2 / 5); }, [](auto) { return 0.4; }},
        ServerFault{"AListedFragmentedMovieWhoseServerStalls", fragmentedMovieListedAtTheStart,
                    [](auto& server, auto size) { server.stall(size * 2 / 5); }, [](auto) { return 0.4; }}),
    [](const auto& info) { return info.param.name; });

/// A film of 20 s, named.
struct NamedFilm {
    std::string name;
    // Makes the film if need be and answers its path, which the test then reads.
    std::function<std::string()> film;
};

void PrintTo(const NamedFilm& film, std::ostream* stream) {
    *stream << film.name;
}

class AThrottledServer : public testing::TestWithParam<NamedFilm> {};

TEST_P(AThrottledServer, StartsTheFilmSoonAndEndsInANetworkErrorOnceWhatCameHasPlayedWhenItGoes) {
    const std::string film = readFile(GetParam().film());
    // An optional lets the server be destroyed in the middle of the test while the player lives
    // on.
    auto server = std::make_optional<TestHTTPServer>();
    // Twice as fast as it plays, so that it has not all come when the server goes.
    server->throttle(film.size() / 10);
    const double opened = PNClock::now();
    WatchedPlayer watched(server->serve("/film", film));
    watched.player->play();
    ASSERT_TRUE(waitUntil([&] { return watched.time() > 0.5; }));
    // At this pace the whole film takes about 10 s to come, so starting within 6 s shows that the
    // player did not wait for all of it, even where the index is last.
    EXPECT_LT(PNClock::now() - opened, 6) << "it plays once its start has come";
    ASSERT_TRUE(waitUntil([&] { return watched.time() > 2; }));
    // Past 2 s of playing, so the server goes while the film is under way and not while it is
    // being opened.
    server.reset();

    const double loaded = loadedUntilFailure(watched);
    expectNetworkFailure(*watched.item);
    EXPECT_GT(loaded, 3);
    // Below the full 20 s, which shows that the server went before the film was complete;
    // otherwise there would be no failure to test.
    EXPECT_LT(loaded, 19);
    // The error must wait until nearly everything loaded has been played, and not cut it short
    // when the connection breaks.
    EXPECT_GT(watched.time(), loaded - 0.75) << "what came has played";
}

INSTANTIATE_TEST_SUITE_P(Streaming, AThrottledServer,
                         testing::Values(NamedFilm{"AMovieWithItsIndexLast", longMovieWithItsIndexLast},
                                         NamedFilm{"AFragmentedMovie", fragmentedMovie},
                                         NamedFilm{"AFragmentedMovieListedAtTheStart",
                                                   fragmentedMovieListedAtTheStart}),
                         [](const auto& info) { return info.param.name; });
