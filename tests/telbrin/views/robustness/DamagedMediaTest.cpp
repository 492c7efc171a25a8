/*
 * Feeds whole, cut and damaged films to playback, thumbnails, waveforms and export, and expects
 * each use to succeed or to fail clearly in limited time. `use` writes the bytes to a file and
 * adds up how many of the four uses worked. The test first proves that the whole film passes
 * everywhere and a stump nowhere, then counts the living objects, goes through the damaged copies
 * and waits for the count to come down again.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/export/TLAssetExportSession.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/previews/TLThumbnailGenerator.h"
#include "telbrin/previews/TLWaveformGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

constexpr int copiesPerContainer = 84;
constexpr double filmDuration = 0.6;
// In seconds. It bounds the waits, so that a hang ends as a failed expectation and not as a test
// that never returns.
constexpr double patience = 60;

struct Container {
    std::string extension;
    std::vector<std::string> arguments;
};

// The test names are made from this output, so an extension may hold only letters, digits and
// underscores.
std::ostream& operator<<(std::ostream& stream, const Container& container) {
    return stream << container.extension;
}

// The first two are close relatives with different layouts: the mp4 has its index moved to the
// front, the mov is written in fragments after an empty header.
const Container containers[] = {
    {"mp4", {"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"}},
    {"mov", {"-c:v", "libx264", "-c:a", "pcm_s16le", "-movflags", "frag_keyframe+empty_moov"}},
    {"mkv", {"-c:v", "libvpx-vp9", "-c:a", "libopus"}},
    {"ts", {"-c:v", "libx264", "-c:a", "aac"}},
    {"avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
    {"ogg", {"-c:v", "libtheora", "-c:a", "libvorbis"}},
};

/// Tiny, so that much of it is headers and tables.
std::string filmIn(const Container& container) {
    return readFile(
        patternFilm("tiny." + container.extension, {"64x48", 15, 16000, filmDuration, 4, container.arguments}));
}

// Each of these answers whether the media was good enough, and expects a clear outcome either way.

bool plays(const PNURL& url) {
    WatchedPlayer watched(url);
    // Asked anew each time, because an item can become ready and still fail in the middle of
    // playback.
    const auto hasFailed = [&] { return watched.item->status() == TLPlayerItemStatus::Failed; };
    EXPECT_TRUE(waitUntil([&] { return watched.item->status() != TLPlayerItemStatus::Unknown; }, patience));
    if (!hasFailed()) {
        watched.seek(filmDuration / 2);
        watched.seek(0);
        // A flipped bit can make a film of hours, which is not worth waiting for.
        watched.player->setRate(8);
        // Playback may end in three ways: by failing, by stopping, or by passing the 0.6 seconds
        // of the undamaged film, whatever length the damaged one claims.
        const auto isOver = [&] { return hasFailed() || watched.player->rate() == 0 || watched.time() > filmDuration; };
        EXPECT_TRUE(waitUntil(isOver, patience)) << "playback hangs at " << watched.time();
        watched.frame();
    }
    // An error has to be there exactly when the item failed, so a silent failure and a stray error
    // are both caught.
    EXPECT_EQ(watched.item->error() != nullptr, hasFailed());
    return !hasFailed();
}

bool givesThumbnails(const PNURL& url) {
    const std::vector<double> times{0, filmDuration / 2};
    // Both are shared with the handler, which holds copies of the pointers and so may still be
    // called after this function has returned.
    const auto thumbnails = std::make_shared<TLThumbnails>();
    const auto gaveUp = std::make_shared<bool>();
    const auto generator = PNMake<TLThumbnailGenerator>();
    generator->generateThumbnailsForAsset(PNMake<TLURLAsset>(url), 0, filmDuration, times, 0.1, {32, 32},
                                          TLThumbnailRequestType::Scrubber, [=](const TLThumbnails& more, bool ends) {
                                              thumbnails->insert(thumbnails->end(), more.begin(), more.end());
                                              *gaveUp |= ends;
                                          });
    // Either the generator reports that it has given up, or both pictures are there.
    EXPECT_TRUE(waitUntil([&] { return *gaveUp || thumbnails->size() == times.size(); }, patience));
    for (const auto& thumbnail : *thumbnails)
        EXPECT_TRUE(thumbnail->image() && std::isfinite(thumbnail->time()));
    return !*gaveUp;
}

bool givesWaveform(const PNURL& url) {
    constexpr std::size_t count = 20;
    std::optional<std::vector<float>> peaks;
    const auto generator = PNMake<TLWaveformGenerator>();
    generator->generateAudioAmplitudeSamplesForAsset(PNMake<TLURLAsset>(url), 0, filmDuration, count,
                                                     [&](const std::vector<float>& samples) { peaks = samples; });
    EXPECT_TRUE(waitUntil([&] { return peaks.has_value(); }, patience));
    // An empty answer is a proper refusal. Anything else must hold exactly the 20 peaks asked for,
    // each a finite number.
    if (!peaks || peaks->empty())
        return false;
    EXPECT_EQ(peaks->size(), count);
    for (const float peak : *peaks)
        EXPECT_TRUE(std::isfinite(peak));
    return true;
}

bool exports(const PNURL& url, std::string_view preset) {
    const std::string directory = makeTemporaryDirectory();
    const PNURL output = PNURL::fileURL(directory + "/exported.mov");
    TLAssetExportSession::Settings settings{output};
    // A flipped bit can claim hours of silence, which would take long to encode.
    if (preset != TLAssetExportPresetPassthrough)
        settings.timeRange = {KNTime::zero(), KNTime(1, 1)};
    const auto session = PNMake<TLAssetExportSession>(PNMake<TLURLAsset>(url), preset, settings);
    const auto hasEnded = std::make_shared<bool>();
    // The flag is set by way of the main queue, so it is not written from whatever thread the
    // export finishes on.
    session->exportAsynchronouslyWithCompletionHandler([=] { PNQueue::main().async([=] { *hasEnded = true; }); });
    EXPECT_TRUE(waitUntil([&] { return *hasEnded; }, patience)) << "the export hangs";
    // Stops an export that outlasted the wait. One that has ended keeps its status, which the
    // checks below read.
    session->cancelExport();

    if (session->status() == TLAssetExportSessionStatus::Completed) {
        EXPECT_FALSE(loadedAsset(output)->tracks().empty()) << "the export claims a film that does not open";
        return true;
    }
    EXPECT_EQ(session->status(), TLAssetExportSessionStatus::Failed);
    EXPECT_NE(session->error(), nullptr);
    // The directory was made for this export alone, so anything in it would be a remnant of the
    // failed one.
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    return false;
}

class DamagedMedia : public testing::TestWithParam<Container> {
protected:
    static constexpr int useCount = 4;

    /// How many of the uses succeed.
    int use(const std::string& bytes, std::string_view preset = TLAssetExportPresetPassthrough) {
        const PNURL url = PNURL::fileURL(makeTemporaryDirectory() + "/film." + GetParam().extension);
        writeFile(url.path(), bytes);
        // Adding the answers runs all four uses, where && would stop at the first refusal.
        return plays(url) + givesThumbnails(url) + givesWaveform(url) + exports(url, preset);
    }
};

// To try other damage: --gtest_random_seed=N
TEST_P(DamagedMedia, IsUsedOrRefusedAndLeavesNothingBehind) {
    const std::string film = filmIn(GetParam());
    ASSERT_EQ(use(film), useCount);
    // Twenty bytes are too few for any use. These two runs also come before the count, so objects
    // that are made once and then kept are not taken for leaks.
    ASSERT_EQ(use(film.substr(0, 20)), 0);
    const std::size_t objectsBefore = PNObject::liveCount();

    std::mt19937 random(GTEST_FLAG_GET(random_seed));
    // Ends at the first copy that fails, whose number the trace then gives.
    for (int number = 0; number < copiesPerContainer && !HasFailure(); ++number) {
        SCOPED_TRACE("copy " + std::to_string(number));
        // The number of successes is not looked at, since a damaged copy may well be usable. What
        // counts are the expectations inside the four uses. Odd copies are encoded anew, even ones
        // passed through.
        use(damagedCopy(film, number, random),
            number % 2 ? TLAssetExportPreset1280x720 : TLAssetExportPresetPassthrough);
    }
    // Waits because the last objects may be let go a little later, and accepts fewer than before.
    EXPECT_TRUE(waitUntil([&] { return PNObject::liveCount() <= objectsBefore; }));
}

INSTANTIATE_TEST_SUITE_P(, DamagedMedia, testing::ValuesIn(containers), testing::PrintToStringParamName());

} // namespace
