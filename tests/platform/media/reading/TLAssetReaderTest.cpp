/*
 * Reads the sound of an asset through to its end and judges it by length, pitch and peak level.
 * One helper gathers the first channel of all buffers, and the tests then look at short stretches
 * of it, given in seconds from the start of the range read.
 */
#include "platform/media/reading/TLAssetReader.h"

#include "platform/media/assets/TLComposition.h"
#include "support/media/MediaFixtures.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace {

struct Sound {
    // Takes the highest sample, not the largest magnitude. Both ends go through at(), so a stretch
    // reaching the very end of the sound throws; callers stop just short of it.
    float peak(double from, double until) const {
        return *std::max_element(&samples.at(from * sampleRate), &samples.at(until * sampleRate));
    }
    double seconds() const { return samples.size() / sampleRate; }

    /// Of the first channel.
    std::vector<float> samples;
    double sampleRate = 1;
    std::size_t channelCount = 0;
};

// A channel count of 0 keeps the layout of the source, as the six-channel case shows.
Sound readSound(const std::shared_ptr<TLAsset>& asset, std::size_t channelCount, KNTimeRange range = {}) {
    const auto tracks = std::async([&] { return asset->tracksWithMediaType(TLMediaTypeAudio); }).get();
    const auto reader = PNMake<TLAssetReader>(asset, tracks, channelCount, range);
    Sound sound;
    while (const auto buffer = reader->copyNextSampleBuffer()) {
        std::ranges::copy(buffer->channel(0), std::back_inserter(sound.samples));
        sound.sampleRate = buffer->sampleRate;
        sound.channelCount = buffer->channelCount;
    }
    // A null buffer ends the loop on its own, so the error is what tells a complete read from a
    // failed one.
    EXPECT_FALSE(reader->error());
    return sound;
}

TEST(TLAssetReader, MixesAnyLayoutDownWithoutMakingItLouder) {
    for (const Fixture fixture : {Fixture::Movie, Fixture::WebM, Fixture::SixChannel, Fixture::AudioOnly}) {
        SCOPED_TRACE(fixturePath(fixture));
        const Sound sound = readSound(fixtureAsset(fixture), 1);
        EXPECT_NEAR(sound.seconds(), 4, 0.02);
        EXPECT_NEAR(toneFrequency(sound.samples, sound.sampleRate), 440, 2);
        EXPECT_NEAR(sound.peak(1, 3), 0.5, 0.06);
    }
    EXPECT_EQ(readSound(fixtureAsset(Fixture::SixChannel), 0).channelCount, 6U);
    EXPECT_TRUE(readSound(fixtureAsset(Fixture::VideoOnly), 1).samples.empty());
}

TEST(TLAssetReader, ReadsARangeOfAllTracksToTheSample) {
    // Starts at 7.5 s and lasts 2 s, which is 96000 samples at 48 kHz. The beep at 8 s must
    // therefore begin 0.5 s in.
    const Sound sound = readSound(fixtureAsset(Fixture::Beeps), 1, {{15, 2}, {2, 1}});
    EXPECT_EQ(sound.samples.size(), 96000U);
    EXPECT_LT(sound.peak(0, 0.49), 0.05);
    EXPECT_GT(sound.peak(0.5, 0.502), 0.7) << "One track alone reaches 0.5";
    EXPECT_LT(sound.peak(0.62, 1.49), 0.05);
}

TEST(TLAssetReader, SeeksInEveryKindOfSoundFile) {
    for (const char* name : {"beeps.mp3", "beeps.ogg", "beeps.opus", "beeps.flac", "beeps.wav"}) {
        const std::string path = customFixture(name, {"-i", fixturePath(Fixture::Beeps), "-vn", "-t", "10"});
        // The same beep at 8 s, now 0.5 s into one second, shows whether the seek landed in the
        // right place.
        const Sound sound = readSound(loadedAsset(PNURL::fileURL(path)), 1, {{15, 2}, {1, 1}});
        ASSERT_NEAR(sound.seconds(), 1, 0.001) << name;
        EXPECT_LT(sound.peak(0, 0.49), 0.1) << name;
        EXPECT_GT(sound.peak(0.5, 0.51), 0.4) << name;
    }
}

TEST(TLAssetReader, FillsAClipWithoutSoundWithSilence) {
    const KNTimeRange lastSecond{{3, 1}, {1, 1}};
    const Sound sound =
        readSound(PNMake<TLComposition>(std::vector<TLComposition::Clip>{{fixtureURL(Fixture::Movie), lastSecond},
                                                                         {fixtureURL(Fixture::VideoOnly), lastSecond},
                                                                         {fixtureURL(Fixture::Staircase), lastSecond}}),
                  1);
    EXPECT_NEAR(sound.seconds(), 3, 0.002);
    // The second clip has no sound, so its second must be pure zeros. A millisecond at each end is
    // left out.
    EXPECT_EQ(sound.peak(1.001, 1.999), 0);
    // The third clip must still start at 2 s, after the silence.
    EXPECT_NEAR(sound.peak(2.01, 2.99), 0.8, 0.02);
}

} // namespace
